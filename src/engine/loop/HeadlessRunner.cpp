/*
 * Drives an engine frame by frame until a count, a time or a condition is reached.
 */
#include "engine/loop/HeadlessRunner.h"

#include "engine/scene/Engine.h"
#include "engine/time/Clock.h"

namespace tabby {

void HeadlessRunner::Step() {
    _engine.Step(_frameTime);
}

void HeadlessRunner::Run(std::uint64_t frames) {
    for (std::uint64_t i = 0; i < frames && !_engine.QuitRequested(); ++i) {
        Step();
    }
}

void HeadlessRunner::RunFor(double seconds) {
    double end = _engine.GetClock().unscaledTime + seconds;
    // The epsilon keeps rounding in the summed frame times from adding one more frame.
    while (_engine.GetClock().unscaledTime + TIME_EPSILON < end && !_engine.QuitRequested()) {
        Step();
    }
}

bool HeadlessRunner::RunUntil(const std::function<bool()>& done, std::uint64_t maxFrames) {
    for (std::uint64_t i = 0; i < maxFrames; ++i) {
        // Tested before each frame, so a condition that already holds runs none.
        if (done()) {
            return true;
        }
        Step();
    }
    return done();
}

}  // namespace tabby
