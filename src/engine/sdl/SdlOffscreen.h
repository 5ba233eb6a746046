#pragma once

#include <filesystem>
#include <memory>

#include <SDL.h>

#include "engine/loop/FrontEnd.h"
#include "engine/sdl/SdlRenderer.h"

namespace tabby {

// Draws frames with SDL's software renderer into a surface, without a display:
// for screenshots and tests. Creating it sets the screen size.
class SdlOffscreen : public FrontEnd {
public:
    // Throws std::runtime_error with SDL's reason on failure.
    SdlOffscreen(int width, int height);
    ~SdlOffscreen() override;
    SdlOffscreen(const SdlOffscreen&) = delete;
    SdlOffscreen& operator=(const SdlOffscreen&) = delete;

    void PollInput() override;
    void Draw() override;
    // Writes the last frame; throws std::runtime_error when it cannot.
    void SavePng(const std::filesystem::path& file) const;
    // The last frame's pixel at (x, y), origin top-left, as 0xAARRGGBB.
    std::uint32_t Pixel(int x, int y) const;
    SdlRenderer& Renderer() { return *_drawer; }

private:
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::unique_ptr<SdlRenderer> _drawer;
};

}  // namespace tabby
