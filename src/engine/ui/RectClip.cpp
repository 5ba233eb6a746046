/*
 * Folds a node's world corners into the smallest axis-aligned rectangle holding them all, so a
 * rotated node gets wider bounds than its own shape.
 */
#include "engine/ui/RectClip.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace tabby {

Rect RectClip::WorldRect() const {
    const Node* node = area.Get();
    if (node == nullptr) {
        node = GetNode();
    }
    auto corners = node->WorldCorners();
    Vec2 low = corners[0];
    Vec2 high = corners[0];
    for (Vec2 c : corners) {
        low = {std::min(low.x, c.x), std::min(low.y, c.y)};
        high = {std::max(high.x, c.x), std::max(high.y, c.y)};
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

}  // namespace tabby
