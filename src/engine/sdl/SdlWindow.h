#pragma once

#include <memory>
#include <vector>

#include "engine/math/Vec2.h"
#include "engine/scene/FrontEnd.h"
#include "engine/sdl/WindowPlace.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;
struct _SDL_GameController;
using SDL_GameController = _SDL_GameController;

namespace tabby {

class SdlRenderer;

// The game's window: delivers the mouse as the finger, keys and game pads (as
// the keys their buttons stand for, see Input), resizing, and the
// application events (minimised or unfocused: pause; back: resume; closed:
// quit) to the current engine, and draws each frame with vsync when the
// display has it. F11 switches between the window and the full screen; the
// window opens where and as large as it was last closed.
class SdlWindow : public FrontEnd {
public:
    static constexpr int DEFAULT_WIDTH = 540;
    static constexpr int DEFAULT_HEIGHT = 960;

    // Needs SDL opened for a window; throws SetupError naming what failed.
    static std::unique_ptr<SdlWindow> Open();
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    void PollInput() override;
    // Draws nothing while the window is minimised or closing.
    void Draw() override;
    // Presenting waits for the display's refresh.
    bool HasVsync() const { return _vsync; }
    bool IsMinimised() const { return _minimised; }
    bool IsFullScreen() const;
    // Sleeps until an event is waiting or `seconds` have passed; the event is
    // left for the next frame's input. True when an event is waiting.
    static bool WaitForEvent(double seconds);
    // A quiet frame reads no events and draws nothing: it only moves the
    // clock on, over time in which nothing could change.
    void SetQuiet(bool quiet) { _quiet = quiet; }
    // The window keeps its size from now on: the player can neither resize it
    // nor switch to the full screen.
    void KeepSize();
    // Takes the window off the screen at once, before the program ends, and
    // keeps its place for the next run.
    void Hide();

private:
    SdlWindow(SDL_Window* window, SDL_Renderer* renderer);
    void Handle(const SDL_Event& event);
    void Pause(bool paused);
    void UpdateSize();
    void ToggleFullScreen();
    void KeepPlace();
    Vec2 ScreenPoint(int x, int y) const;

    SDL_Window* _window;
    SDL_Renderer* _renderer;
    std::unique_ptr<SdlRenderer> _drawer;
    bool _vsync = false;
    bool _paused = false;
    bool _minimised = false;
    bool _quiet = false;
    bool _sizeKept = false;
    // Written to the data directory when the window closes, and the next
    // window opens there.
    WindowPlace _place;
    std::vector<SDL_GameController*> _pads;
};

}  // namespace tabby
