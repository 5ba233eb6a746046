#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/HeadlessPlay.h"
#include "app/InputRecording.h"
#include "app/Options.h"
#include "app/PointerRecorder.h"
#include "app/Scenario.h"
#include "app/ScenarioRun.h"
#include "app/TemporaryDirectory.h"
#include "core/Game.h"
#include "engine/audio/AudioDevice.h"
#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/base/Random.h"
#include "engine/base/SetupError.h"
#include "engine/loop/HeadlessFrontEnd.h"
#include "engine/loop/HeadlessRunner.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Screen.h"
#include "engine/sdl/SdlOffscreen.h"
#include "engine/sdl/SdlSystem.h"
#include "engine/sdl/SdlWindowLoop.h"
#include "platform/DesktopMotion.h"
#include "ui/scenes/AccountDialogs.h"
#include "ui/scenes/DemoScene.h"
#include "ui/scenes/DialogShowcase.h"
#include "ui/scenes/RoundScene.h"
#include "ui/views/ModMenu.h"
#include "ui/views/ReducedMotion.h"

using namespace tabby;

namespace {

// Used when no frame count is given.
constexpr std::uint64_t SCREENSHOT_FRAMES = 60;

int RunHeadless(const Options& options) {
    Engine engine;
    // Nobody sees these frames: drawing them would be most of their cost.
    HeadlessFrontEnd frontEnd(HeadlessFrontEnd::Drawing::None);
    engine.SetFrontEnd(&frontEnd);
    Scenes::Load(options.scene);
    Weak<Game> game;
    for (const Node* root : engine.Roots()) {
        if ((game = root->GetComponentInChildren<Game>()).Get() != nullptr) {
            break;
        }
    }
    HeadlessRunner runner(engine);
    for (std::uint64_t frame = 0;
         !engine.QuitRequested() && (!options.frames || frame < *options.frames); ++frame) {
        runner.Step();
        if (const Game* round = game.Get()) {
            HeadlessPlay::ThrowIfUnsaved(*round);
        }
    }
    return 0;
}

int RunScreenshot(const Options& options) {
    auto sdl = SdlSystem::Open(SdlSystem::Use::Offscreen);
    Engine engine;
    auto offscreen = SdlOffscreen::Open(static_cast<int>(Screen::DESIGN_SIZE.x),
                                        static_cast<int>(Screen::DESIGN_SIZE.y));
    engine.SetFrontEnd(offscreen.get());
    Scenes::Load(options.scene);
    // At least one frame runs, even when 0 is asked for, so that there is a picture to save.
    HeadlessRunner(engine).Run(
        std::max<std::uint64_t>(1, options.frames.value_or(SCREENSHOT_FRAMES)));
    offscreen->SavePng(*options.screenshot);
    // The offscreen front end is declared after the engine and so destroyed before it; the engine
    // has to let go of the pointer first.
    engine.SetFrontEnd(nullptr);
    return 0;
}

// A variable that is set but empty counts as not set. A video driver named by hand is taken as a
// display too, whatever it is.
bool HasDisplay() {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        if (const char* value = std::getenv(variable); value != nullptr && *value != '\0') {
            return true;
        }
    }
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver != nullptr && *driver != '\0';
}

// With --record, the window steps fixed frames from a known seed and saves its
// pointer events when it closes, so that --replay plays the game again headless.
void RunRecordedWindow(SdlWindowLoop& loop, SdlWindowLoop::Settings settings,
                       const Options& options) {
    InputRecording recording;
    recording.seed = options.seed ? *options.seed : std::random_device{}();
    Random::Seed(recording.seed);
    recording.scene = options.scene;
    recording.screenWidth = Screen::Width();
    recording.screenHeight = Screen::Height();
    settings.frameTime = recording.frameTime;
    // A file that cannot be written is found before the game, not after it.
    recording.Save(*options.record);
    PointerRecorder recorder(recording);
    try {
        recording.frames = loop.Run(settings);
    } catch (...) {
        // What was played up to the failure is what a bug report needs.
        recording.frames = Engine::Current().GetClock().frameCount;
        recording.Save(*options.record);
        throw;
    }
    recording.Save(*options.record);
    Log::Info("Recorded " + std::to_string(recording.frames) + " frames from seed " +
              std::to_string(recording.seed) + " in " + *options.record);
}

[[noreturn]] void RunWindow(const Options& options,
                            std::chrono::steady_clock::time_point launched) {
    ReducedMotion::SetDesktopPreference(DesktopMotion::Reduced());
    auto loop = SdlWindowLoop::Open();
    SdlWindowLoop::Settings settings{
        .scene = options.scene, .frames = options.frames, .launched = launched};
    if (options.record) {
        RunRecordedWindow(*loop, settings, options);
    } else {
        loop->Run(settings);
    }
    // Everything the game keeps is committed to its stores as it happens.
    // Freeing the scene, waiting out the sound thread and the stores' closing
    // checkpoints (a disk sync, seconds on a busy machine) would only delay
    // the end of a program whose window is already gone.
    std::cout.flush();
    std::cerr.flush();
    std::_Exit(0);
}

// The bot, replays and scenarios: headless, in a fresh data directory unless
// one is given, so that they play the same on every run.
int RunTool(const Options& options) {
    std::optional<TemporaryDirectory> scratch;
    if (!options.dataDir) {
        scratch.emplace();
        Paths::SetDataDir(scratch->Path());
    }
    try {
        if (options.bot) {
            HeadlessPlay::BotSettings settings;
            settings.rounds = options.rounds;
            settings.seed = options.seed ? *options.seed : std::random_device{}();
            settings.fast = options.fast;
            settings.scene = options.scene;
            if (options.record) {
                settings.record = *options.record;
            }
            HeadlessPlay::RunBot(settings, std::cout);
        } else if (options.replay) {
            HeadlessPlay::RunReplay(InputRecording::Load(*options.replay), options.fast, std::cout);
        } else if (options.scenario) {
            Scenario scenario = Scenario::Load(*options.scenario);
            if (options.seed) {
                scenario.seed = *options.seed;
            }
            ScenarioRun::Run(scenario, std::cout);
        }
    } catch (const std::exception& e) {
        std::cout << std::flush;
        std::cerr << "tabbyrows: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    auto launched = std::chrono::steady_clock::now();
    // A file that may grow no further (a file-size limit) fails the write, which
    // the game reports and tries again, instead of ending the game.
    signal(SIGXFSZ, SIG_IGN);
    // The files the game makes - the stores, holding the account's login, and
    // the logs - are the player's alone.
    umask(077);
    Options options;
    try {
        options = Options::Parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& e) {
        std::cerr << "tabbyrows: " << e.what() << "\n" << Options::Usage();
        return 2;
    }
    if (options.help) {
        std::cout << Options::Usage();
        return 0;
    }
    if (options.version) {
        std::cout << "tabbyrows " << TABBY_VERSION
                  << "\nshipped files: " << Paths::AssetsDir().string() << "\n";
        return 0;
    }
    if (options.dataDir) {
        Paths::SetDataDir(*options.dataDir);
    }
    if (options.seed) {
        Random::Seed(*options.seed);
    }
    if (options.language) {
        ModMenu::SetRunLanguage(*options.language);
    }
    RegisterDemoScene();
    RegisterRoundScene();
    RegisterDialogShowcase();
    RegisterAccountShowcase();
    try {
        if (options.RunsTool()) {
            return RunTool(options);
        }
        if (options.screenshot) {
            return RunScreenshot(options);
        }
        if (options.headless) {
            return RunHeadless(options);
        }
        if (!HasDisplay()) {
            std::cerr
                << "tabbyrows: no display found (DISPLAY and WAYLAND_DISPLAY are unset); use "
                   "--headless "
                   "to run without a window, or --screenshot FILE to draw frames to a PNG file\n";
            return 1;
        }
        RunWindow(options, launched);
    } catch (const SetupError& e) {
        std::cerr << "tabbyrows: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        Log::Exception(e, "tabbyrows stopped");
        return 1;
    }
}
