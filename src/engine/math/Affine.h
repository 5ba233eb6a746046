#pragma once

#include "engine/math/Vec2.h"

namespace tabby {

// A 2D affine map: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    // Translation, then rotation (degrees, counter-clockwise), then scale, as a
    // transform composes them for its children.
    static Affine FromTRS(Vec2 translation, float rotationDegrees, Vec2 scale);

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Maps a direction: no translation.
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine Inverse() const;
    friend Affine operator*(const Affine& l, const Affine& r);
};

}  // namespace tabby
