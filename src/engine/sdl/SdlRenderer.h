#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include <SDL.h>

#include "engine/draw/Renderer.h"
#include "engine/sdl/SdlFonts.h"

namespace tabby {

// Draws through an SDL_Renderer (a window's, or a software one on a surface).
// SVG sprites are rasterised near the size they are drawn at, PNG sprites load
// once; sprites, texts and run-time textures are cached as SDL textures and
// dropped once they have not been drawn for a while.
class SdlRenderer : public Renderer {
public:
    // Does not own `renderer`.
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void BeginFrame(int width, int height) override;
    void DrawSprite(const SpriteRequest& sprite, std::span<const Vertex> triangles) override;
    void DrawTexture(const Texture& texture, std::span<const Vertex> triangles) override;
    void DrawText(const TextRequest& text, const std::array<Vec2, 4>& corners) override;
    void EndFrame() override;

    SdlFonts& Fonts() { return _fonts; }

    // Frames a cached texture may go undrawn before it is dropped.
    static constexpr std::uint64_t KEEP_FRAMES = 120;

private:
    struct Cached {
        SDL_Texture* texture = nullptr;
        SDL_Rect box{};  // texts: where the box lies in the texture
        std::uint64_t lastUsed = 0;
    };
    template <class Key>
    using Cache = std::map<Key, Cached>;

    SDL_Texture* Sprite(const SpriteRequest& request);
    SDL_Texture* White();
    void Geometry(SDL_Texture* texture, std::span<const Vertex> triangles);
    bool CopyUpright(SDL_Texture* texture, std::span<const Vertex> quad);
    template <class Key>
    void Evict(Cache<Key>& cache);

    SDL_Renderer* _renderer;
    SdlFonts _fonts;
    std::uint64_t _frame = 0;
    Cache<std::tuple<std::string, int, bool>> _sprites;
    Cache<std::uint64_t> _textures;
    Cache<std::string> _texts;
    SDL_Texture* _white = nullptr;
};

}  // namespace tabby
