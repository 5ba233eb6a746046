#include "engine/sdl/SdlWindowLoop.h"

#include <algorithm>
#include <string>
#include <thread>

#include "engine/audio/AudioDevice.h"
#include "engine/base/Clipboard.h"
#include "engine/base/Log.h"
#include "engine/base/SetupError.h"
#include "engine/input/Input.h"
#include "engine/scene/Scenes.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlClipboard.h"
#include "engine/sdl/SdlSystem.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/ui/EventSystem.h"

namespace tabby {

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr double FRAME_BUDGET = 1.0 / 60;

double Seconds(SteadyClock::duration d) {
    return std::chrono::duration<double>(d).count();
}

std::string Milliseconds(SteadyClock::duration d) {
    return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(d).count()) + " ms";
}

// Start-up in its parts: SDL, the window and the sound; the scene built; the
// first frame drawn (pictures rasterised as they first show).
void LogFirstFrame(SteadyClock::time_point launched, SteadyClock::time_point opened,
                   SteadyClock::time_point loaded, SteadyClock::time_point shown) {
    Log::Info("First frame on screen " + Milliseconds(shown - launched) +
              " after launch (window open " + Milliseconds(opened - launched) + ", scene built " +
              Milliseconds(loaded - opened) + ", first frame drawn " +
              Milliseconds(shown - loaded) + ")");
}

void OpenSound() {
    try {
        AudioDevice::Install(SdlAudio::Open());
    } catch (const SetupError& error) {
        Log::Error(error.what());
    }
}

}  // namespace

float SdlWindowLoop::FrameTime(double elapsed, double slept) {
    double awake = std::max(elapsed - slept, 0.0);
    return static_cast<float>(std::min(awake, LONGEST_FRAME) + slept);
}

std::unique_ptr<SdlWindowLoop> SdlWindowLoop::Open() {
    auto sdl = SdlSystem::Open(SdlSystem::Use::Window);
    auto window = SdlWindow::Open();
    return std::unique_ptr<SdlWindowLoop>(new SdlWindowLoop(std::move(sdl), std::move(window)));
}

SdlWindowLoop::SdlWindowLoop(std::unique_ptr<SdlSystem> sdl, std::unique_ptr<SdlWindow> window)
    : _sdl(std::move(sdl)), _window(std::move(window)) {
    _engine.SetFrontEnd(_window.get());
    OpenSound();
    Clipboard::Install(std::make_unique<SdlClipboard>());
}

SdlWindowLoop::~SdlWindowLoop() {
    // Sounds stop before the mixer closes, and the scene leaves the window
    // before the window goes.
    _engine.SetFrontEnd(nullptr);
    AudioDevice::Install(nullptr);
    Clipboard::Install(nullptr);
}

// Input woke the window before anything fell due. The clock first moves on
// over the sleep in a quiet frame, which changes nothing, as frames without
// input did before; the input then comes in a short frame of its own, so what
// it starts (particles, a wait) does not take the whole sleep as its first step.
SdlWindowLoop::TimePoint SdlWindowLoop::CatchUp(TimePoint last, double slept) {
    TimePoint now = SteadyClock::now();
    _window->SetQuiet(true);
    _engine.Step(FrameTime(Seconds(now - last), slept));
    _window->SetQuiet(false);
    return now;
}

std::uint64_t SdlWindowLoop::Run(const Settings& settings) {
    if (settings.frameTime) {
        _window->KeepSize();
    }
    SteadyClock::time_point opened = SteadyClock::now();
    Scenes::Load(settings.scene);
    SteadyClock::time_point loaded = SteadyClock::now();
    SteadyClock::time_point last = SteadyClock::now();
    double slept = 0;
    std::uint64_t frame = 0;
    for (; !settings.frames || frame < *settings.frames; ++frame) {
        SteadyClock::time_point now = SteadyClock::now();
        _engine.Step(settings.frameTime.value_or(FrameTime(Seconds(now - last), slept)));
        last = now;
        slept = 0;
        if (frame == 0) {
            LogFirstFrame(settings.launched, opened, loaded, SteadyClock::now());
        }
        if (_engine.QuitRequested()) {
            ++frame;
            break;
        }
        // A run of a set number of frames (a check of the window path) does not
        // wait for input on a still screen: none may ever come. Nor does a frame
        // that left input for the next one (a key's release that came with its
        // press, pointer events posted by keys): it must be seen before the next
        // event comes.
        double still =
            settings.frames || settings.frameTime || EventSystem::HasPosted() || Input::HasPending()
                ? 0
                : _engine.StillFor();
        // Fixed frames go on while minimised, with no catching up.
        if (_window->IsMinimised() && !settings.frameTime) {
            still = std::max(still, MINIMISED_WAIT);
        }
        if (still > 0) {
            SteadyClock::time_point before = SteadyClock::now();
            bool input = SdlWindow::WaitForEvent(still);
            slept = Seconds(SteadyClock::now() - before);
            if (input) {
                last = CatchUp(last, slept);
                slept = 0;
            }
        } else if (!_window->HasVsync() || _window->IsMinimised()) {
            // Without vsync (or a frame to draw), keep to about 60 frames a
            // second rather than spin.
            std::this_thread::sleep_until(now + std::chrono::duration_cast<SteadyClock::duration>(
                                                    std::chrono::duration<double>(FRAME_BUDGET)));
        }
    }
    // The player sees the window go at once, whatever freeing follows.
    _window->Hide();
    return frame;
}

}  // namespace tabby
