/*
 * Sets up what a round needs to run without a window, then feeds it pointer events and frames. The
 * constructor swaps in a silent audio device and seeds the shared generator before it loads the
 * scene, and the destructor puts the earlier device back. Deliver goes to the shared EventSystem,
 * so a frame's events are delivered first and the Step that follows runs with them.
 */
#include "app/GameSession.h"

#include <stdexcept>

#include "core/Game.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/SilentAudio.h"
#include "engine/base/Random.h"
#include "engine/input/Input.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Screen.h"
#include "engine/ui/EventSystem.h"

namespace tabby {

GameSession::GameSession(const std::string& scene, std::uint64_t seed, int screenWidth,
                         int screenHeight, float frameTime, FrontEnd* frontEnd)
    : _frameTime(frameTime) {
    Screen::SetSize(screenWidth, screenHeight);
    Input::Reset();
    EventSystem::Reset();
    _previousAudio = AudioDevice::Install(std::make_unique<SilentAudio>());
    _engine.SetFrontEnd(frontEnd != nullptr ? frontEnd : &_frontEnd);
    Random::Seed(seed);
    Scenes::Load(scene);
    // The home board's scene keeps its round screen hidden until a round starts.
    for (Node* root : _engine.Roots()) {
        if ((_game = root->GetComponentInChildren<Game>(true)) != nullptr) {
            break;
        }
    }
    if (_game == nullptr) {
        // A constructor that throws gets no destructor call, so the two undo steps of ~GameSession
        // are repeated here before the throw.
        _engine.SetFrontEnd(nullptr);
        AudioDevice::Install(std::move(_previousAudio));
        throw std::runtime_error("the scene " + scene + " holds no round");
    }
}

GameSession::~GameSession() {
    _engine.SetFrontEnd(nullptr);
    AudioDevice::Install(std::move(_previousAudio));
}

void GameSession::Deliver(const InputRecording::Event& event) {
    switch (event.type) {
        case InputRecording::Type::Down:
            EventSystem::PointerDown(event.point);
            break;
        case InputRecording::Type::Move:
            EventSystem::PointerMove(event.point);
            break;
        case InputRecording::Type::Up:
            EventSystem::PointerUp(event.point);
            break;
    }
}

void GameSession::Step() {
    _engine.Step(_frameTime);
    ++_frames;
}

}  // namespace tabby
