/*
 * Advances the frame clock, adding real seconds to one total and scaled seconds to another.
 */
#include "engine/time/Clock.h"

namespace tabby {

void Clock::Advance(float seconds) {
    unscaledDeltaTime = seconds;
    deltaTime = seconds * timeScale;
    unscaledTime += unscaledDeltaTime;
    time += deltaTime;
    ++frameCount;
}

}  // namespace tabby
