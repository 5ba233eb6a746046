#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/scene/FrontEnd.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace tabby {

class SdlRenderer;

// Draws frames with SDL's software renderer into a surface, without a display:
// for screenshots and tests. Creating it sets the screen size.
class SdlOffscreen : public FrontEnd {
public:
    // Throws SetupError naming what failed.
    static std::unique_ptr<SdlOffscreen> Open(int width, int height);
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
    SdlOffscreen(SDL_Surface* surface, SDL_Renderer* renderer);

    SDL_Surface* _surface;
    SDL_Renderer* _renderer;
    std::unique_ptr<SdlRenderer> _drawer;
};

}  // namespace tabby
