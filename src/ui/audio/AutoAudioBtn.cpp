/*
 * A click passes the button's sound path to AudioManager's static sound-effect call.
 */
#include "ui/audio/AutoAudioBtn.h"

#include "ui/audio/AudioManager.h"

namespace tabby {

void AutoAudioBtn::OnPointerClick(const PointerEvent& /*event*/) {
    AudioManager::PlaySfx(AudioClipPath);
}

}  // namespace tabby
