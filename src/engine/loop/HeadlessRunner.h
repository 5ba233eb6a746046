#pragma once

#include <cstdint>
#include <functional>

namespace tabby {

class Engine;

// Steps an engine with a fixed frame time, as fast as it can: for tests, bots
// and tools that run without a window.
class HeadlessRunner {
public:
    static constexpr float DEFAULT_FRAME_TIME = 1.0f / 60.0f;

    explicit HeadlessRunner(Engine& engine, float frameTime = DEFAULT_FRAME_TIME)
        : _engine(engine), _frameTime(frameTime) {}

    void Step();
    void Run(std::uint64_t frames);
    // Runs whole frames until `seconds` of unscaled time have passed.
    void RunFor(double seconds);
    // Runs frames until `done` holds or `maxFrames` have run; true if it held.
    bool RunUntil(const std::function<bool()>& done, std::uint64_t maxFrames);
    float FrameTime() const { return _frameTime; }

private:
    Engine& _engine;
    float _frameTime;
};

}  // namespace tabby
