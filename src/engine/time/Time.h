#pragma once

#include <cstdint>

namespace tabby {

struct Clock;

// The current engine's clock, as components read it. Every reader in one frame
// sees the same values.
class Time {
public:
    // Scaled seconds since start, at the start of this frame.
    static double Seconds();
    static double UnscaledSeconds();
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static std::uint64_t FrameCount();

    // The clock that the readers above read: the engine hands over its own
    // while it is the current one (nullptr: none is running).
    static void Follow(Clock* clock);
};

}  // namespace tabby
