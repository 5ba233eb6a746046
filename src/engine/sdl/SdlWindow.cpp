#include "engine/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/base/SetupError.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Screen.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/WindowPlace.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/SceneDrawer.h"

namespace tabby {

namespace {
// A closing signal ends a wait on the display, but one that comes while SDL
// is between looking at its events and waiting for more is seen only when
// the wait ends: no wait is longer than this, the longest a close then takes.
constexpr std::int64_t SIGNAL_SLICE_MS = 250;
static_assert(SDLK_ESCAPE == Input::BACK_KEY && SDLK_TAB == Input::TAB_KEY &&
              SDLK_RETURN == Input::ENTER_KEY && SDLK_SPACE == Input::SPACE_KEY &&
              SDLK_h == Input::HINT_KEY);
static_assert(SDLK_LEFT == Input::LEFT_KEY && SDLK_RIGHT == Input::RIGHT_KEY &&
              SDLK_UP == Input::UP_KEY && SDLK_DOWN == Input::DOWN_KEY);

// The key a game pad's button stands for; 0 for a button the game leaves alone.
int PadKey(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return Input::LEFT_KEY;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return Input::RIGHT_KEY;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return Input::UP_KEY;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return Input::DOWN_KEY;
        case SDL_CONTROLLER_BUTTON_A:
            return Input::ENTER_KEY;
        case SDL_CONTROLLER_BUTTON_B:
            return Input::BACK_KEY;
        case SDL_CONTROLLER_BUTTON_Y:
            return Input::TAB_KEY;
        default:
            return 0;
    }
}
}  // namespace

namespace {

constexpr int MIN_WIDTH = 270;
constexpr int MIN_HEIGHT = 360;

std::filesystem::path PlaceFile() {
    return Paths::DataDir() / "window";
}

// The place the window had when it was last closed, while its middle is still
// on one of the displays (a display may have gone since).
WindowPlace StartPlace() {
    WindowPlace centred{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, SdlWindow::DEFAULT_WIDTH,
                        SdlWindow::DEFAULT_HEIGHT};
    std::optional<WindowPlace> kept = WindowPlace::Read(PlaceFile(), MIN_WIDTH, MIN_HEIGHT);
    if (!kept) {
        return centred;
    }
    SDL_Point middle{kept->x + kept->width / 2, kept->y + kept->height / 2};
    for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(display, &bounds) == 0 && SDL_PointInRect(&middle, &bounds)) {
            return *kept;
        }
    }
    return centred;
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open() {
    WindowPlace place = StartPlace();
    SDL_Window* window = SDL_CreateWindow("Tabby Rows", place.x, place.y, place.width, place.height,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) {
        throw SetupError(std::string("cannot open the window (") + SDL_GetError() +
                         "); use --headless to run without a window");
    }
    SDL_SetWindowMinimumSize(window, MIN_WIDTH, MIN_HEIGHT);
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer == nullptr) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer == nullptr) {
        std::string reason = SDL_GetError();
        SDL_DestroyWindow(window);
        throw SetupError("cannot draw in the window (" + reason +
                         "); try SDL_RENDER_DRIVER=software, or --headless to run without a "
                         "window");
    }
    return std::unique_ptr<SdlWindow>(new SdlWindow(window, renderer));
}

SdlWindow::SdlWindow(SDL_Window* window, SDL_Renderer* renderer)
    : _window(window),
      _renderer(renderer),
      _drawer(std::make_unique<SdlRenderer>(renderer, SDL_GetWindowPixelFormat(window))) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(_renderer, &info);
    // SDL's software renderer takes the vsync flag but presents at once: its
    // frames keep to the frame budget like any without vsync.
    _vsync =
        (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0;
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    UpdateSize();
    KeepPlace();
}

SdlWindow::~SdlWindow() {
    for (SDL_GameController* pad : _pads) {
        SDL_GameControllerClose(pad);
    }
    _drawer.reset();
    SDL_DestroyRenderer(_renderer);
    SDL_DestroyWindow(_window);
}

void SdlWindow::Hide() {
    SDL_HideWindow(_window);
    if (!_place.Write(PlaceFile())) {
        Log::Error("Could not keep the window's place in " + PlaceFile().string());
    }
}

bool SdlWindow::WaitForEvent(double seconds) {
    // SDL turns SIGTERM and SIGINT into a quit event when it looks at its
    // events, which it does when a signal interrupts its wait. An endless
    // wait ends after an hour, at the cost of one frame.
    auto end = std::chrono::steady_clock::now() +
               std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                   std::chrono::duration<double>(std::clamp(seconds, 0.0, 3600.0)));
    for (;;) {
        // Rounded up, so that a last 0.4 ms is waited out as 1 ms instead of counting as none
        // left. With `seconds` at 0 or below, this returns false without looking at the queue.
        auto left =
            std::chrono::ceil<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        // A wait of 25 ms runs as slices of about 10, 10 and 5.
        auto slice = std::min<std::int64_t>(left.count(), SIGNAL_SLICE_MS);
        // With a null event SDL only reports that one is waiting and leaves it in the queue for
        // PollInput.
        if (SDL_WaitEventTimeout(nullptr, static_cast<int>(slice)) != 0) {
            return true;
        }
    }
}

// Asks the renderer, not the window: on a high-DPI display the output has more pixels than the
// window has units.
void SdlWindow::UpdateSize() {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    Screen::SetSize(w, h);
}

// Turns a mouse position, in window units with y down, into screen pixels with y up. In a 540x960
// window with 1080x1920 output, (100, 200) becomes (200, 1520). The lower bound of 1 avoids
// dividing by zero.
Vec2 SdlWindow::ScreenPoint(int x, int y) const {
    int windowW = 1;
    int windowH = 1;
    SDL_GetWindowSize(_window, &windowW, &windowH);
    float kx = static_cast<float>(Screen::Width()) / static_cast<float>(std::max(windowW, 1));
    float ky = static_cast<float>(Screen::Height()) / static_cast<float>(std::max(windowH, 1));
    return {static_cast<float>(x) * kx,
            static_cast<float>(Screen::Height()) - static_cast<float>(y) * ky};
}

// Reports changes only: minimising can bring both a minimised and a focus-lost event, and the
// engine should hear of one pause.
void SdlWindow::Pause(bool paused) {
    if (paused != _paused) {
        _paused = paused;
        Engine::Current().RaisePause(paused);
    }
}

void SdlWindow::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            Engine::Current().RaiseQuit();
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    _minimised = true;
                    Pause(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    Pause(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    _minimised = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    _minimised = false;
                    Pause(false);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // A software renderer's screen is made anew, even when
                    // the window comes back to the size it had.
                    _drawer->ForgetBackdrop();
                    UpdateSize();
                    KeepPlace();
                    break;
                case SDL_WINDOWEVENT_MOVED:
                    KeepPlace();
                    break;
                default:
                    break;
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
            _drawer->ForgetBackdrop();
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) {
                EventSystem::PointerDown(ScreenPoint(event.button.x, event.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            EventSystem::PointerMove(ScreenPoint(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT) {
                EventSystem::PointerUp(ScreenPoint(event.button.x, event.button.y));
            }
            break;
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_F11) {
                if (event.key.repeat == 0) {
                    ToggleFullScreen();
                }
                break;
            }
            if (event.key.keysym.sym == SDLK_BACKSPACE) {
                Input::EraseText();
            }
            if (event.key.repeat == 0) {
                Input::KeyDown(event.key.keysym.sym);
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // Opened, a pad sends its buttons' events.
            if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) {
                _pads.push_back(pad);
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(event.cdevice.which)) {
                std::erase(_pads, pad);
                SDL_GameControllerClose(pad);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            if (int key = PadKey(event.cbutton.button); key != 0) {
                Input::KeyDown(key);
            }
            break;
        case SDL_CONTROLLERBUTTONUP:
            if (int key = PadKey(event.cbutton.button); key != 0) {
                Input::KeyUp(key);
            }
            break;
        case SDL_TEXTINPUT:
            Input::TypeText(event.text.text);
            break;
        case SDL_KEYUP:
            Input::KeyUp(event.key.keysym.sym);
            break;
        default:
            break;
    }
}

bool SdlWindow::IsFullScreen() const {
    return (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlWindow::KeepSize() {
    _sizeKept = true;
    SDL_SetWindowResizable(_window, SDL_FALSE);
}

void SdlWindow::ToggleFullScreen() {
    if (_sizeKept) {
        return;
    }
    SDL_SetWindowFullscreen(_window, IsFullScreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// Only a window on the desktop has a place to come back to: the full screen's
// size is the display's.
void SdlWindow::KeepPlace() {
    if (IsFullScreen()) {
        return;
    }
    SDL_GetWindowPosition(_window, &_place.x, &_place.y);
    SDL_GetWindowSize(_window, &_place.width, &_place.height);
}

void SdlWindow::PollInput() {
    if (!_quiet) {
        EventSystem::DeliverPosted();
    }
    SDL_Event event;
    while (!_quiet && SDL_PollEvent(&event) != 0) {
        Handle(event);
    }
    Input::BeginFrame();
}

void SdlWindow::Draw() {
    // A closing window is not drawn again: the close ends sooner.
    if (_minimised || _quiet || Engine::Current().QuitRequested()) {
        return;
    }
    // The scene is drawn in full before the present, which puts the finished frame on screen.
    SceneDrawer::Draw(*_drawer);
    SDL_RenderPresent(_renderer);
}

}  // namespace tabby
