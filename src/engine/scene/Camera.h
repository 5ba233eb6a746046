#pragma once

#include <optional>

#include "engine/math/Vec2.h"

namespace tabby {

class Node;

// The view of the canvas onto the screen (see Screen for both spaces). The game
// has one, Main(); conversions that can fail report it with an empty result.
class Camera {
public:
    static const Camera& Main();

    Vec2 WorldToScreenPoint(Vec2 world) const;
    Vec2 ScreenToWorldPoint(Vec2 screen) const;
    // A screen point as a share of the screen: (0, 0) bottom-left, (1, 1) top-right.
    Vec2 ScreenToViewportPoint(Vec2 screen) const;
    Vec2 WorldToViewportPoint(Vec2 world) const {
        return ScreenToViewportPoint(WorldToScreenPoint(world));
    }

    // The screen point in the local space of `rect` (origin at its pivot). Fails
    // when the point is not a finite number or the rectangle is collapsed (a
    // scale of 0), so that no point of the screen lies on it.
    std::optional<Vec2> ScreenPointToLocalPointInRectangle(const Node& rect, Vec2 screen) const;
    bool RectangleContainsScreenPoint(const Node& rect, Vec2 screen) const;
};

}  // namespace tabby
