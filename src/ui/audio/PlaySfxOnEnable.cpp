/*
 * Being enabled sends the sound path to AudioManager, again on each enabling.
 */
#include "ui/audio/PlaySfxOnEnable.h"

#include "ui/audio/AudioManager.h"

namespace tabby {

void PlaySfxOnEnable::OnEnable() {
    AudioManager::PlaySfx(clip);
}

}  // namespace tabby
