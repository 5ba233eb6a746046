/*
 * Builds, inverts and combines 2D affine maps.
 */
#include "engine/math/Affine.h"

#include <numbers>

namespace tabby {

Affine Affine::FromTRS(Vec2 translation, float rotationDegrees, Vec2 scale) {
    Affine m;
    float cs = 1;
    float sn = 0;
    // Without a rotation the exact 1 and 0 are kept, free of rounding.
    if (rotationDegrees != 0) {
        float radians = rotationDegrees * std::numbers::pi_v<float> / 180;
        cs = std::cos(radians);
        sn = std::sin(radians);
    }
    m.a = cs * scale.x;
    m.b = sn * scale.x;
    m.c = -sn * scale.y;
    m.d = cs * scale.y;
    m.tx = translation.x;
    m.ty = translation.y;
    return m;
}

Affine Affine::Inverse() const {
    float det = a * d - b * c;
    // A map that flattens the plane, as with a zero scale, has no inverse; the result sends every
    // point to the origin.
    if (det == 0) {
        return Affine{0, 0, 0, 0, 0, 0};
    }
    Affine m;
    m.a = d / det;
    m.b = -b / det;
    m.c = -c / det;
    m.d = a / det;
    // Uses the inverted axes just computed: scale 2 with tx 4 gives a = 0.5 and tx = -2.
    m.tx = -(m.a * tx + m.c * ty);
    m.ty = -(m.b * tx + m.d * ty);
    return m;
}

// The product applies r first, then l.
Affine operator*(const Affine& l, const Affine& r) {
    Affine m;
    m.a = l.a * r.a + l.c * r.b;
    m.b = l.b * r.a + l.d * r.b;
    m.c = l.a * r.c + l.c * r.d;
    m.d = l.b * r.c + l.d * r.d;
    m.tx = l.a * r.tx + l.c * r.ty + l.tx;
    m.ty = l.b * r.tx + l.d * r.ty + l.ty;
    return m;
}

}  // namespace tabby
