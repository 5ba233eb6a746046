/*
 * Plays the clip on each enabling, not just the first.
 */
#include "ui/PlaySfxOnEnable.h"

#include "ui/AudioManager.h"

namespace tabby {

void PlaySfxOnEnable::OnEnable() {
    AudioManager::PlaySfx(clip);
}

}  // namespace tabby
