#include "engine/sdl/SdlSystem.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <stdexcept>

namespace tabby {

std::unique_ptr<SdlSystem> SdlSystem::Open(std::uint32_t subsystems) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_Init(subsystems) != 0) {
        throw std::runtime_error(std::string("SDL cannot start: ") + SDL_GetError());
    }
    if (TTF_Init() != 0) {
        std::string reason = TTF_GetError();
        SDL_Quit();
        throw std::runtime_error("SDL_ttf cannot start: " + reason);
    }
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    return std::unique_ptr<SdlSystem>(new SdlSystem());
}

SdlSystem::~SdlSystem() {
    IMG_Quit();
    TTF_Quit();
    SDL_Quit();
}

}  // namespace tabby
