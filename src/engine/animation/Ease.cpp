/*
 * Computes easing curves as closed formulas of progress, after clamping: progress at or beyond
 * either end is answered before the switch, so rounding in a formula cannot shift the ends.
 */
#include "engine/animation/Ease.h"

#include <cmath>
#include <numbers>

namespace tabby {

namespace {

// Sets how far the Back curves overshoot: with this value InBack dips to about -0.1 and OutBack
// peaks at about 1.1.
constexpr float BACK = 1.70158f;

// Four parabolas that meet at height 1, each later one shallower. At t = 1/d the first gives
// 7.5625 / 2.75² = 1, and the second starts there too: 7.5625 * (0.5/2.75)² + 0.75 = 1.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) {
        return n * t * t;
    }
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

}  // namespace

float Evaluate(Ease ease, float t) {
    if (t <= 0) {
        return 0;
    }
    if (t >= 1) {
        return 1;
    }
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            // Both halves give 0.5 at t = 0.5, so the curve has no jump there.
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::InOutSine:
            return (1 - std::cos(std::numbers::pi_v<float> * t)) / 2;
        case Ease::InBack:
            return t * t * ((BACK + 1) * t - BACK);
        case Ease::OutBack: {
            float u = t - 1;
            return u * u * ((BACK + 1) * u + BACK) + 1;
        }
        case Ease::OutBounce:
            return OutBounce(t);
    }
    // Reached only by a value that is none of the enumerators, which then eases linearly.
    return t;
}

}  // namespace tabby
