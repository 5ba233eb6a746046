#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Options.h"
#include "engine/Engine.h"
#include "engine/HeadlessRunner.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Random.h"

using namespace tabby;

namespace {

int RunHeadless(const Options& options) {
    Engine engine;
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
    try {
        if (options.headless) {
            return RunHeadless(options);
        }
        std::cerr << "tabbyrows: the window is not available in this build; use --headless\n";
        return 1;
    } catch (const std::exception& e) {
        Log::Exception(e, "tabbyrows stopped");
        return 1;
    }
}
