/*
 * Draws a frame of eight image strips around a target node. Surround picks the target and Update
 * measures it again each frame, so the frame moves and resizes with it; Hide forgets it. Awake
 * makes the strips, which both Surround and Hide need.
 */
#include "ui/widgets/FocusRing.h"

#include <algorithm>
#include <string>

#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "ui/widgets/Palette.h"

namespace tabby {

void FocusRing::Awake() {
    for (size_t i = 0; i < _sides.size(); ++i) {
        Node* side = GetNode()->AddChild("Side" + std::to_string(i));
        auto* image = side->AddComponent<Image>();
        image->SetColor(i < 4 ? Palette::FOCUS_LIGHT : Palette::FOCUS_DARK);
        // The ring lies over the button it frames and would otherwise take the pointer hits meant
        // for it.
        image->SetRaycastTarget(false);
        _sides[i] = image;
    }
    Hide();
}

void FocusRing::Surround(Node& target) {
    // ButtonFocus calls this every frame; an unchanged target needs no work, as Update follows it.
    if (_target.Get() == &target) {
        return;
    }
    _target = Weak<Node>(&target);
    for (Image* side : _sides) {
        side->GetNode()->SetActive(true);
    }
    GetNode()->SetAsLastSibling();
    Follow();
}

void FocusRing::Hide() {
    _target = Weak<Node>();
    for (Image* side : _sides) {
        side->GetNode()->SetActive(false);
    }
}

void FocusRing::Update() {
    if (Node* target = _target.Get(); target == nullptr || !target->ActiveInHierarchy()) {
        // The target is forgotten here, so the frame stays away until the next Surround even if
        // the node becomes active again.
        Hide();
        return;
    }
    Follow();
}

// The target's rectangle in the ring's parent, and the sides around it.
void FocusRing::Follow() {
    const Node* target = _target.Get();
    Node* parent = GetNode()->Parent();
    if (target == nullptr || parent == nullptr) {
        return;
    }
    Vec2 low{1e9f, 1e9f};
    Vec2 high{-1e9f, -1e9f};
    for (Vec2 corner : target->WorldCorners()) {
        Vec2 local = parent->InverseTransformPoint(corner);
        low = {std::min(low.x, local.x), std::min(low.y, local.y)};
        high = {std::max(high.x, local.x), std::max(high.y, local.y)};
    }
    GetNode()->SetSize(high - low);
    GetNode()->SetLocalPosition((low + high) * 0.5f);
    Vec2 extent = (high - low) * 0.5f;
    // For a 100 by 40 target the light ring (inset 4, width 6) gets 120 by 6 strips at y ±27 and 6
    // by 48 strips at x ±57; the longer pair fills the corners. The dark ring has inset 10, just
    // where the light one ends.
    auto place = [this](size_t first, float inset, float width, Vec2 half) {
        float w = half.x * 2 + 2 * inset;
        float h = half.y * 2 + 2 * inset;
        Vec2 across{w + 2 * width, width};
        Vec2 up{width, h};
        float x = half.x + inset + width / 2;
        float y = half.y + inset + width / 2;
        const Vec2 centres[] = {{0, -y}, {0, y}, {-x, 0}, {x, 0}};
        for (size_t i = 0; i < 4; ++i) {
            Node* side = _sides[first + i]->GetNode();
            side->SetSize(i < 2 ? across : up);
            side->SetLocalPosition(centres[i]);
        }
    };
    place(0, GAP, LIGHT, extent);
    place(4, GAP + LIGHT, DARK, extent);
}

}  // namespace tabby
