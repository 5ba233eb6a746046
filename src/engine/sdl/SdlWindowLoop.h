#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/scene/Engine.h"

namespace tabby {

class SdlSystem;
class SdlWindow;

// The game in a window. Frames follow real time; while nothing can move by
// itself the loop draws nothing and sleeps until input arrives or the next
// wait of a routine ends.
class SdlWindowLoop {
public:
    struct Settings {
        std::string scene;
        std::optional<std::uint64_t> frames{};  // stop after this many frames
        // Every frame this long in game time, none skipped while the screen is
        // still, and the window kept at its size: a recorded run steps the
        // frames a headless replay steps. Frames are still paced at real time.
        std::optional<float> frameTime{};
        // When the program started: the first frame on screen is logged
        // against it.
        std::chrono::steady_clock::time_point launched = std::chrono::steady_clock::now();
    };

    // Opens SDL, the window and the sound (without a sound device the game
    // plays silent, the reason logged). Throws SetupError when there is no
    // window to play in.
    static std::unique_ptr<SdlWindowLoop> Open();
    ~SdlWindowLoop();
    SdlWindowLoop(const SdlWindowLoop&) = delete;
    SdlWindowLoop& operator=(const SdlWindowLoop&) = delete;

    // Loads the scene and runs frames until the window closes; the window is
    // off the screen when this returns. Returns the frames run.
    std::uint64_t Run(const Settings& settings);

    // A frame's time when a frame took `elapsed` seconds, `slept` of them
    // sleeping because nothing could move: a stall of the program (a dragged
    // window, a busy machine) counts as one longest frame, so that a jump
    // does not skip animations, but the sleep counts in full, so that waits
    // end on time.
    static float FrameTime(double elapsed, double slept);

    static constexpr double LONGEST_FRAME = 0.1;
    // A minimised window wakes at least this often: routines go on.
    static constexpr double MINIMISED_WAIT = 0.2;

private:
    using TimePoint = std::chrono::steady_clock::time_point;

    SdlWindowLoop(std::unique_ptr<SdlSystem> sdl, std::unique_ptr<SdlWindow> window);
    // Steps a quiet frame over the time since `last`; returns when it began.
    TimePoint CatchUp(TimePoint last, double slept);

    std::unique_ptr<SdlSystem> _sdl;
    Engine _engine;
    std::unique_ptr<SdlWindow> _window;
};

}  // namespace tabby
