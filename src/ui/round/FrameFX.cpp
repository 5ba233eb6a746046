#include "ui/round/FrameFX.h"

#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Tweens.h"
#include "engine/ui/Image.h"

namespace tabby {

namespace {

constexpr int PULSES = 5;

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
    for (int i = 0; i < PULSES; ++i) {
        if (i > 0) {
            co_await Wait(0.1f);
        }
        Image* copyImage = AddFrame(node, frame);
        Node* copy = copyImage->GetNode();
        copy->SetLocalScale({0.9f, 0.9f});
        copyImage->SetAlpha(0);
        Tweens::Scale(copy, {1.1f, 1.1f}, 1.0f);
        Weak<Image> weak(copyImage);
        Tweens::Fade(copyImage, 1, 0.5f).OnComplete([weak] {
            if (Image* faded = weak.Get()) {
                Tweens::Fade(faded, 0, 0.5f);
            }
        });
    }
    co_await Wait(0.5f);
    Destroy(node);
}

}  // namespace tabby
