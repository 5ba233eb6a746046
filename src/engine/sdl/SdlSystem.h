#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace tabby {

// SDL, SDL_image and SDL_ttf, set up for as long as it lives.
class SdlSystem {
public:
    // `subsystems` are SDL_INIT_* flags (0 for none: offscreen drawing needs
    // no video). Throws std::runtime_error with SDL's reason on failure.
    static std::unique_ptr<SdlSystem> Open(std::uint32_t subsystems);
    ~SdlSystem();
    SdlSystem(const SdlSystem&) = delete;
    SdlSystem& operator=(const SdlSystem&) = delete;

private:
    SdlSystem() = default;
};

}  // namespace tabby
