#pragma once

#include "engine/time/Time.h"

namespace tabby {

// The clock that the game's time scale does not touch: for what must go on
// while the round is paused or slowed (popups, button feedback, videos).
class RealTime {
public:
    // Unscaled seconds since start, at the start of this frame.
    static double time() { return Time::UnscaledSeconds(); }
    // Unscaled seconds since the last frame.
    static float deltaTime() { return Time::UnscaledDeltaTime(); }
};

}  // namespace tabby
