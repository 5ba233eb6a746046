/*
 * Turns a click on the button into one sound effect.
 */
#include "ui/AutoAudioBtn.h"

#include "ui/AudioManager.h"

namespace tabby {

void AutoAudioBtn::OnPointerClick(const PointerEvent& /*event*/) {
    AudioManager::PlaySfx(AudioClipPath);
}

}  // namespace tabby
