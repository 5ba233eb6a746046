#pragma once

#include <cstdint>

namespace tabby {

// The engine's time for the current frame, scaled and unscaled.
struct Clock {
    double time = 0;          // scaled seconds since start, at this frame
    double unscaledTime = 0;  // seconds since start, at this frame
    float deltaTime = 0;      // scaled seconds since the last frame
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    std::uint64_t frameCount = 0;

    // Begins a frame that follows the last one by `seconds` of real time.
    void Advance(float seconds);
};

}  // namespace tabby

namespace tabby {

// Times within this of a target count as reached, so that sums of frame times
// do not miss a frame by rounding.
inline constexpr double TIME_EPSILON = 1e-6;

}  // namespace tabby
