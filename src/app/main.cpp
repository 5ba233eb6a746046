#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/HeadlessPlay.h"
#include "app/InputRecording.h"
#include "app/Options.h"
#include "app/Scenario.h"
#include "app/ScenarioRun.h"
#include "app/TemporaryDirectory.h"
#include "engine/audio/AudioDevice.h"
#include "engine/base/Clipboard.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/loop/HeadlessFrontEnd.h"
#include "engine/loop/HeadlessRunner.h"
#include "engine/resources/Paths.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Screen.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlClipboard.h"
#include "engine/sdl/SdlOffscreen.h"
#include "engine/sdl/SdlSystem.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/ui/Text.h"
#include "ui/scenes/DemoScene.h"
#include "ui/scenes/RoundScene.h"

using namespace tabby;

namespace {

constexpr std::uint64_t SCREENSHOT_FRAMES = 60;
constexpr float LONGEST_FRAME = 0.1f;

int RunHeadless(const Options& options) {
    Engine engine;
    HeadlessFrontEnd frontEnd;
    engine.SetFrontEnd(&frontEnd);
    Scenes::Load(options.scene);
    HeadlessRunner runner(engine);
    if (options.frames) {
        runner.Run(*options.frames);
    } else {
        while (!engine.QuitRequested()) {
            runner.Step();
        }
    }
    return 0;
}

int RunScreenshot(const Options& options) {
    auto sdl = SdlSystem::Open(0);
    Engine engine;
    SdlOffscreen offscreen(static_cast<int>(Screen::DESIGN_SIZE.x),
                           static_cast<int>(Screen::DESIGN_SIZE.y));
    engine.SetFrontEnd(&offscreen);
    Scenes::Load(options.scene);
    HeadlessRunner(engine).Run(
        std::max<std::uint64_t>(1, options.frames.value_or(SCREENSHOT_FRAMES)));
    offscreen.SavePng(*options.screenshot);
    return 0;
}

bool HasDisplay() {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        if (const char* value = std::getenv(variable); value != nullptr && *value != '\0') {
            return true;
        }
    }
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver != nullptr && *driver != '\0';
}

int RunWindow(const Options& options) {
    std::unique_ptr<SdlSystem> sdl;
    try {
        sdl = SdlSystem::Open(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    } catch (const std::runtime_error& e) {
        std::cerr
            << "tabbyrows: no display to open a window on (" << e.what()
            << "); use --headless to run without a window, or --screenshot FILE to draw frames "
               "to a PNG file\n";
        return 1;
    }
    Engine engine;
    SdlWindow window;
    engine.SetFrontEnd(&window);
    auto silent = AudioDevice::Install(SdlAudio::Open());
    Clipboard::Install(std::make_unique<SdlClipboard>());
    Scenes::Load(options.scene);
    Uint64 last = SDL_GetPerformanceCounter();
    const auto frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    for (std::uint64_t frame = 0;
         !engine.QuitRequested() && (!options.frames || frame < *options.frames); ++frame) {
        Uint64 now = SDL_GetPerformanceCounter();
        float seconds = static_cast<float>(static_cast<double>(now - last) / frequency);
        last = now;
        engine.Step(std::min(seconds, LONGEST_FRAME));
        if (!window.HasVsync()) {
            // Without vsync, keep to about 60 frames a second rather than spin.
            double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
            if (spent < 1.0 / 60) {
                SDL_Delay(static_cast<Uint32>((1.0 / 60 - spent) * 1000));
            }
        }
    }
    // Sounds stop before the mixer closes, and the scene before the window.
    engine.SetFrontEnd(nullptr);
    AudioDevice::Install(nullptr);
    Clipboard::Install(nullptr);
    return 0;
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
        std::cout << "tabbyrows " << TABBY_VERSION << "\n";
        return 0;
    }
    if (options.dataDir) {
        Paths::SetDataDir(*options.dataDir);
    }
    if (options.seed) {
        Random::Seed(*options.seed);
    }
    if (options.language) {
        Text::SetLanguage(*options.language);
    }
    RegisterDemoScene();
    RegisterRoundScene();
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
        return RunWindow(options);
    } catch (const std::exception& e) {
        Log::Exception(e, "tabbyrows stopped");
        return 1;
    }
}
