#include "engine/sdl/SdlOffscreen.h"

#include <SDL_image.h>

#include <stdexcept>

#include "engine/draw/SceneDrawer.h"
#include "engine/input/Input.h"
#include "engine/scene/Screen.h"

namespace tabby {

SdlOffscreen::SdlOffscreen(int width, int height) {
    _surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    _renderer = _surface != nullptr ? SDL_CreateSoftwareRenderer(_surface) : nullptr;
    if (_renderer == nullptr) {
        std::string reason = SDL_GetError();
        if (_surface != nullptr) {
            SDL_FreeSurface(_surface);
        }
        throw std::runtime_error("cannot draw offscreen: " + reason);
    }
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    _drawer = std::make_unique<SdlRenderer>(_renderer);
    Screen::SetSize(width, height);
}

SdlOffscreen::~SdlOffscreen() {
    _drawer.reset();
    SDL_DestroyRenderer(_renderer);
    SDL_FreeSurface(_surface);
}

void SdlOffscreen::PollInput() {
    Input::BeginFrame();
}

void SdlOffscreen::Draw() {
    SceneDrawer::Draw(*_drawer);
    SDL_RenderPresent(_renderer);
}

void SdlOffscreen::SavePng(const std::filesystem::path& file) const {
    if (IMG_SavePNG(_surface, file.c_str()) != 0) {
        throw std::runtime_error("cannot write " + file.string() + ": " + IMG_GetError());
    }
}

std::uint32_t SdlOffscreen::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _surface->w || y >= _surface->h) {
        return 0;
    }
    const auto* row = static_cast<const Uint8*>(_surface->pixels) + y * _surface->pitch;
    return reinterpret_cast<const std::uint32_t*>(row)[x];
}

}  // namespace tabby
