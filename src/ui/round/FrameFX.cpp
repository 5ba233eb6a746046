/*
 * Stretches its node to the parent's size, then runs one routine that lays a still frame, sends
 * growing and fading copies over it unless motion is reduced, and at last destroys the node with
 * the frames under it.
 */
#include "ui/round/FrameFX.h"

#include "engine/animation/Motion.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Tweens.h"
#include "engine/ui/Image.h"

namespace tabby {

namespace {

constexpr int PULSES = 5;
constexpr float PULSE_GAP = 0.1f;
constexpr float PULSE_HALF = 0.5f;

Image* AddFrame(Node* parent, const std::string& sprite) {
    Node* node = parent->AddChild("frame");
    node->SetSize(parent->Size());
    auto* image = node->AddComponent<Image>();
    image->SetSprite(sprite);
    image->SetType(Image::Type::Sliced);
    image->SetRaycastTarget(false);
    return image;
}

}  // namespace

void FrameFX::Start() {
    Node* node = GetNode();
    if (node->Parent() != nullptr) {
        node->SetSize(node->Parent()->Size());
    }
    StartRoutine(Pulse());
}

Routine FrameFX::Pulse() {
    Node* node = GetNode();
    AddFrame(node, frame);
    if (Motion::Reduced()) {
        // Comes to 0.1 * 4 + 0.5 = 0.9 seconds, the same as the four gaps and the closing wait
        // below.
        co_await Wait(PULSE_GAP * (PULSES - 1) + PULSE_HALF);
        Destroy(node);
        co_return;
    }
    for (int i = 0; i < PULSES; ++i) {
        if (i > 0) {
            co_await Wait(PULSE_GAP);
        }
        Image* copyImage = AddFrame(node, frame);
        Node* copy = copyImage->GetNode();
        copy->SetLocalScale({0.9f, 0.9f});
        copyImage->SetAlpha(0);
        Tweens::Scale(copy, {1.1f, 1.1f}, 1.0f);
        // The node is destroyed about half a second after the last copy starts, so a copy may be
        // gone when its fade ends.
        Weak<Image> weak(copyImage);
        Tweens::Fade(copyImage, 1, PULSE_HALF).OnComplete([weak] {
            if (Image* faded = weak.Get()) {
                Tweens::Fade(faded, 0, PULSE_HALF);
            }
        });
    }
    co_await Wait(PULSE_HALF);
    Destroy(node);
}

}  // namespace tabby
