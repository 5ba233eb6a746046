/*
 * Sizes and places a panel from the fitted screen's areas, once when enabled and again on each
 * screen resize until disabled. The bounds are taken in world space and converted to the parent's
 * space, so the panel need not be a child of those areas.
 */
#include "ui/views/FullScreen.h"

#include <algorithm>
#include <array>

#include "engine/scene/Node.h"
#include "engine/scene/Screen.h"
#include "ui/views/ScreenFit.h"

namespace tabby {

namespace {

// The lower-left and upper-right corners of a node's rectangle in world space.
std::array<Vec2, 2> WorldBounds(const Node* node) {
    // Taking the extremes of all corners makes the result independent of their order.
    auto corners = node->WorldCorners();
    Vec2 min = corners[0], max = corners[0];
    for (Vec2 c : corners) {
        min = {std::min(min.x, c.x), std::min(min.y, c.y)};
        max = {std::max(max.x, c.x), std::max(max.y, c.y)};
    }
    return {min, max};
}

}  // namespace

void FullScreen::OnEnable() {
    Fit();
    Weak<FullScreen> self(this);
    _resized = Screen::Resized().Add([self] {
        if (const FullScreen* panel = self.Get()) {
            panel->Fit();
        }
    });
}

void FullScreen::OnDisable() {
    Screen::Resized().Remove(_resized);
    _resized = 0;
}

void FullScreen::Fit() const {
    const ScreenFit* fit = ScreenFit::Ins();
    Node* node = GetNode();
    Node* parent = node->Parent();
    if (fit == nullptr || parent == nullptr || fit->GameArea == nullptr) {
        return;
    }
    auto [min, max] = WorldBounds(fit->GameArea);
    if (fit->SafeArea != nullptr) {
        // Each side is chosen alone: with only ExtendToTop set, the top comes from the game area
        // and the other three from the safe area. With no safe area the whole game area is
        // covered.
        auto [safeMin, safeMax] = WorldBounds(fit->SafeArea);
        min = {ExtendToLeft ? min.x : safeMin.x, ExtendToBottom ? min.y : safeMin.y};
        max = {ExtendToRight ? max.x : safeMax.x, ExtendToTop ? max.y : safeMax.y};
    }
    Vec2 localMin = parent->InverseTransformPoint(min);
    Vec2 localMax = parent->InverseTransformPoint(max);
    Vec2 size = localMax - localMin;
    node->SetSize(size);
    // The position is that of the pivot: a lower-left corner of (-100, -200), size 200 by 400 and
    // pivot 0.5 give (0, 0).
    node->SetLocalPosition(localMin + Vec2{size.x * node->Pivot().x, size.y * node->Pivot().y});
}

}  // namespace tabby
