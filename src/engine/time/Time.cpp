/*
 * Forwards static calls to the one Clock that Follow last set, reading or writing its fields
 * directly. The pointer is not owned, so the clock must outlive its use here or be replaced
 * through Follow first.
 */
#include "engine/time/Time.h"

#include <stdexcept>

#include "engine/time/Clock.h"

namespace tabby {

namespace {

Clock* g_clock = nullptr;

Clock& Current() {
    // True before the first Follow and after Follow(nullptr).
    if (g_clock == nullptr) {
        throw std::logic_error(
            "The time was read with no engine running: create an Engine first (the "
            "program and each test fixture make one)");
    }
    return *g_clock;
}

}  // namespace

double Time::Seconds() {
    return Current().time;
}
double Time::UnscaledSeconds() {
    return Current().unscaledTime;
}
float Time::DeltaTime() {
    return Current().deltaTime;
}
float Time::UnscaledDeltaTime() {
    return Current().unscaledDeltaTime;
}
float Time::TimeScale() {
    return Current().timeScale;
}
void Time::SetTimeScale(float scale) {
    Current().timeScale = scale;
}
std::uint64_t Time::FrameCount() {
    return Current().frameCount;
}

void Time::Follow(Clock* clock) {
    g_clock = clock;
}

}  // namespace tabby
