#include "engine/sdl/SdlSystem.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <string>

#include "engine/base/Log.h"
#include "engine/base/SetupError.h"

namespace tabby {

std::unique_ptr<SdlSystem> SdlSystem::Open(Use use) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // A window drawn by SDL's software renderer would otherwise be shown
    // through an OpenGL texture; without a graphics card that is a second
    // software renderer (with a thread per core) doing the same work again.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    Uint32 subsystems = use == Use::Window ? SDL_INIT_VIDEO | SDL_INIT_EVENTS : 0;
    if (SDL_Init(subsystems) != 0) {
        std::string reason = SDL_GetError();
        throw SetupError(use == Use::Window ? "no display to open a window on (" + reason +
                                                  "); use --headless to run without a window, or "
                                                  "--screenshot FILE to draw frames to a PNG file"
                                            : "SDL cannot start (" + reason +
                                                  "); use --headless to run without "
                                                  "drawing");
    }
    // Without game pads the game plays on with the mouse and the keys.
    if (use == Use::Window && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Info(std::string("No game pads (") + SDL_GetError() + ")");
    }
    if (TTF_Init() != 0) {
        std::string reason = TTF_GetError();
        SDL_Quit();
        throw SetupError("SDL_ttf cannot start (" + reason +
                         "); check that libsdl2-ttf is installed (scripts/install-deps)");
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
