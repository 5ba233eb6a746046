#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/InputRecording.h"
#include "client/Deployment.h"
#include "engine/loop/HeadlessFrontEnd.h"
#include "engine/scene/Engine.h"

namespace tabby {

class AudioDevice;
class FrontEnd;
class Game;

// A scene with a round in it, without a window: a headless screen of the
// given size, silent sound that remembers what was played, the shared
// generator seeded, frames of a fixed length. The scene must be registered.
// Frames are drawn through `frontEnd` when one is given (it must outlive the
// session), else through a null renderer. The bot, replays and scenarios play
// in one: while it lives, the maker's services are off (see Deployment).
class GameSession {
public:
    // Throws std::runtime_error when the scene holds no round.
    GameSession(const std::string& scene, std::uint64_t seed, int screenWidth, int screenHeight,
                float frameTime, FrontEnd* frontEnd = nullptr);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    Game& GetGame() { return *_game; }
    Engine& GetEngine() { return _engine; }
    // Delivers a pointer event as the window would before the next frame.
    static void Deliver(const InputRecording::Event& event);
    void Step();
    // Steps until `done` holds, at most `maxFrames` frames; true if it held.
    template <class Done>
    bool StepUntil(Done done, std::uint64_t maxFrames) {
        for (std::uint64_t i = 0; i < maxFrames && !done(); ++i) {
            Step();
        }
        return done();
    }
    std::uint64_t Frames() const { return _frames; }
    double Time() { return _engine.GetClock().time; }
    float FrameTime() const { return _frameTime; }

private:
    // Before the engine, so that the client it runs never sees an address.
    Deployment::ServicesOff _servicesOff;
    float _frameTime;
    Engine _engine;
    HeadlessFrontEnd _frontEnd;
    std::unique_ptr<AudioDevice> _previousAudio;
    Game* _game = nullptr;
    std::uint64_t _frames = 0;
};

}  // namespace tabby
