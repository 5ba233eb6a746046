#pragma once

#include <memory>

namespace tabby {

// SDL, SDL_image and SDL_ttf, set up for as long as it lives.
class SdlSystem {
public:
    enum class Use {
        Offscreen,  // drawing into memory: needs no display
        Window,     // a window with its events
    };

    // Throws SetupError naming what failed and the way out.
    static std::unique_ptr<SdlSystem> Open(Use use);
    ~SdlSystem();
    SdlSystem(const SdlSystem&) = delete;
    SdlSystem& operator=(const SdlSystem&) = delete;

private:
    SdlSystem() = default;
};

}  // namespace tabby
