/*
 * Forwards each read to the current engine's clock and keeps no state of its own. Setting the
 * scale writes the given value straight into that clock, so the next read of the scale already
 * returns it.
 */
#include "engine/time/Time.h"

#include "engine/scene/Engine.h"

namespace tabby {

double Time::Seconds() {
    return Engine::Current().GetClock().time;
}
double Time::UnscaledSeconds() {
    return Engine::Current().GetClock().unscaledTime;
}
float Time::DeltaTime() {
    return Engine::Current().GetClock().deltaTime;
}
float Time::UnscaledDeltaTime() {
    return Engine::Current().GetClock().unscaledDeltaTime;
}
float Time::TimeScale() {
    return Engine::Current().GetClock().timeScale;
}
void Time::SetTimeScale(float scale) {
    Engine::Current().GetClock().timeScale = scale;
}
std::uint64_t Time::FrameCount() {
    return Engine::Current().GetClock().frameCount;
}

}  // namespace tabby
