#include "ui/round/DeathBeat.h"

#include "engine/animation/Motion.h"
#include "engine/scene/Node.h"
#include "engine/scene/Tweens.h"
#include "engine/ui/Image.h"
#include "ui/audio/AudioManager.h"

namespace tabby {

namespace {

constexpr int SHAKE_VIBRATO = 12;
constexpr float SHAKE_ELASTICITY = 1;

}  // namespace

void DeathBeat::Play() {
    AudioManager::PlaySfx(SOUND);
    Node* node = flash->GetNode();
    Tweens::Kill(flash);
    flash->SetAlpha(0);
    // With reduced motion the sound and the board's stillness tell of the death.
    node->SetActive(!Motion::Reduced());
    Weak<Node> weak(node);
    // One flash: up quickly, down slowly.
    Tweens::NewSequence()
        .Append(Tweens::Fade(flash, FLASH_ALPHA, FLASH_IN_SECONDS).SetEase(Ease::Linear))
        .Append(Tweens::Fade(flash, 0, FLASH_OUT_SECONDS).SetEase(Ease::InQuad))
        .AppendCallback([weak] {
            if (Node* n = weak.Get()) {
                n->SetActive(false);
            }
        });
    if (shaken != nullptr) {
        Tweens::Kill(shaken, KillMode::Complete);
        Tweens::PunchAnchorPos(shaken, {SHAKE_DISTANCE, 0}, SHAKE_SECONDS, SHAKE_VIBRATO,
                               SHAKE_ELASTICITY);
    }
}

}  // namespace tabby
