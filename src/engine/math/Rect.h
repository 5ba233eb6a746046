#pragma once

#include <algorithm>

#include "engine/math/Vec2.h"

namespace tabby {

// An axis-aligned rectangle given by its lower-left corner and its size.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + width, y + height}; }
    Vec2 Center() const { return {x + width / 2, y + height / 2}; }
    Vec2 Size() const { return {width, height}; }
    bool Contains(Vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    // The part both rectangles cover; of no size where they do not meet.
    Rect Intersection(Rect other) const {
        float left = std::max(x, other.x);
        float bottom = std::max(y, other.y);
        float right = std::max(left, std::min(x + width, other.x + other.width));
        float top = std::max(bottom, std::min(y + height, other.y + other.height));
        return {left, bottom, right - left, top - bottom};
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace tabby
