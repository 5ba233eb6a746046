#pragma once

#include <memory>

#include <SDL.h>

#include "engine/loop/FrontEnd.h"
#include "engine/sdl/SdlRenderer.h"

namespace tabby {

// The game's window: delivers the mouse as the finger, keys, resizing, and the
// application events (minimised or unfocused: pause; back: resume; closed:
// quit) to the current engine, and draws each frame with vsync.
class SdlWindow : public FrontEnd {
public:
    static constexpr int DEFAULT_WIDTH = 540;
    static constexpr int DEFAULT_HEIGHT = 960;

    // Needs SDL's video started; throws std::runtime_error with SDL's reason.
    SdlWindow();
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // While the window is minimised this waits for events, so an idle
    // background game sleeps.
    void PollInput() override;
    void Draw() override;
    // Presenting waits for the display's refresh.
    bool HasVsync() const { return _vsync; }

private:
    void Handle(const SDL_Event& event);
    void Pause(bool paused);
    void UpdateSize();
    Vec2 ScreenPoint(int x, int y) const;

    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::unique_ptr<SdlRenderer> _drawer;
    bool _vsync = false;
    bool _paused = false;
    bool _minimised = false;
};

}  // namespace tabby
