#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <SDL.h>

#include "engine/draw/Renderer.h"
#include "engine/sdl/SdlFonts.h"

namespace tabby {

// Draws through an SDL_Renderer (a window's, or a software one on a surface).
// SVG sprites are rasterised near the size they are drawn at, PNG sprites load
// once; sprites, texts and run-time textures are cached as SDL textures and
// dropped once they have not been drawn for a while. On a software renderer, a
// sprite drawn whole at another size than its raster's is copied from the
// raster scaled to that size, unscaled: a fraction of a scaled copy's cost;
// and a tinted or faded copy is made from the texture tinted and faded once,
// blended plainly: a third of the cost of a blend that tints as it goes.
//
// A frame's draw calls are kept and run at its end. The calls at its start
// that are the same as the last frame's (the backdrop under whatever moves)
// are drawn once into a texture, which later frames copy instead of drawing
// them again; a change among them draws the backdrop anew, and it takes in
// more calls only once they have stayed the same for a while (a sparkle that
// comes and goes early in the frame would draw it anew each time). A software
// renderer's screen keeps each frame until the next (it is a surface in
// memory); other renderers draw each frame into a texture of their own. The
// next frame draws anew only the rectangles in which its calls differ from
// the last one's, each grown until every call that overlaps it lies inside it
// or draws the same pixels clipped to it (fills and unscaled copies): a sparkle
// over a still board costs about as much as the sparkle, and the pixels are
// those of a whole drawing.
class SdlRenderer : public Renderer {
public:
    // Does not own `renderer`. `format` is the pixel format of what it draws
    // on, which the backdrop shares so that copying it changes no pixel.
    SdlRenderer(SDL_Renderer* renderer, Uint32 format);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void BeginFrame(int width, int height) override;
    void SetClip(std::optional<Rect> clip) override;
    void DrawSprite(const SpriteRequest& sprite, std::span<const Vertex> triangles) override;
    void DrawTexture(const Texture& texture, std::span<const Vertex> triangles) override;
    void DrawText(const TextRequest& text, const std::array<Vec2, 4>& corners) override;
    void EndFrame() override;

    SdlFonts& Fonts() { return _fonts; }
    // How many of the last frame's draw calls came from the backdrop.
    std::size_t BackdropCalls() const { return _backdropCalls; }
    // How many of the last frame's draw calls were drawn again (the others
    // came from the backdrop or the frame before).
    std::size_t RedrawnCalls() const { return _redrawnCalls; }
    // Textures held for sprites (and their copies at drawn sizes), pictures
    // and texts, and their tinted or faded copies.
    std::size_t CachedTextures() const {
        return _sprites.size() + _sized.size() + _textures.size() + _texts.size() +
               _modulated.size();
    }
    // The renderer lost the content of its textures, or the screen its last
    // frame: draw the frame anew.
    void ForgetBackdrop() {
        _backdropCalls = 0;
        _frameKept = false;
    }

    // Frames a cached texture may go undrawn before it is dropped: enough
    // that the cats' blinking pictures, each shown now and then for a moment,
    // stay rasterised over a board on which a sparkle draws 15 frames a second.
    static constexpr std::uint64_t KEEP_FRAMES = 1800;
    // Frames in a row that calls after the backdrop must stay the same before
    // it takes them in: longer than a cat on the board waits between blinks
    // while a sparkle draws 15 frames a second, so that the backdrop settles
    // under the cats instead of being drawn anew at each blink.
    static constexpr std::uint64_t BACKDROP_GROWS_AFTER = 300;
    // Pixels, in screens, that tinted or faded copies may hold together:
    // enough for each step of the danger tint's pulse over the top rows, so
    // that none is made again at each pulse.
    static constexpr int MODULATED_SCREENS = 2;
    // Textures under this share of the screen's pixels are tinted as they
    // are blended: a copy of a sparkle, whose colour changes at each redraw,
    // would cost more to make than it saves.
    static constexpr int MODULATED_FROM_SHARE = 64;

private:
    struct Cached {
        SDL_Texture* texture = nullptr;
        SDL_Rect box{};  // texts: where the box lies in the texture
        std::uint64_t lastUsed = 0;
    };
    template <class Key>
    using Cache = std::map<Key, Cached>;
    // A texture and the colour it is tinted and faded by, as 0xRRGGBBAA.
    using ModulatedKey = std::tuple<SDL_Texture*, Uint32>;
    // A text's content, language and every number that changes its pixels
    // but its alpha, which is applied as it is drawn.
    using TextKey = std::tuple<std::string, std::string, std::array<float, 14>>;
    // Triangles [first, first + count) of the frame's vertices.
    struct Call {
        SDL_Texture* texture = nullptr;
        std::size_t first = 0;
        std::size_t count = 0;
        std::optional<SDL_Rect> clip;
        bool clipsExactly = false;
    };
    struct Calls {
        std::vector<Call> calls;
        std::vector<Vertex> vertices;
    };

    SDL_Texture* Sprite(const SpriteRequest& request, std::span<const Vertex> triangles);
    SDL_Texture* Raster(const SpriteRequest& request);
    SDL_Texture* Resized(SDL_Texture* raster, SDL_Point size);
    SDL_Texture* Modulated(SDL_Texture* texture, SDL_Color color);
    SDL_Texture* MakeModulated(SDL_Texture* texture, SDL_Color color);
    void Destroy(SDL_Texture* texture);
    Cache<ModulatedKey>::iterator DropModulated(Cache<ModulatedKey>::iterator copy);
    SDL_Texture* White();
    void Add(SDL_Texture* texture, std::span<const Vertex> triangles);
    bool ClipsExactly(SDL_Texture* texture, std::span<const Vertex> triangles) const;
    static bool Same(const Calls& a, const Call& callA, const Calls& b, const Call& callB);
    std::size_t SameCalls() const;
    std::size_t SameCallsAtEnd(std::size_t same) const;
    SDL_Rect Bounds(const Calls& calls, const Call& call) const;
    std::vector<SDL_Rect> Changed(std::size_t same) const;
    SDL_Texture* Target(SDL_Texture*& texture, const char* what);
    void Clear();
    std::size_t Run(std::size_t from, std::size_t to, const SDL_Rect* area = nullptr);
    void Draw(std::size_t same);
    void Geometry(SDL_Texture* texture, std::span<const Vertex> triangles);
    bool CopyUpright(SDL_Texture* texture, std::span<const Vertex> quad);
    template <class Key>
    void Evict(Cache<Key>& cache, std::uint64_t keep);

    SDL_Renderer* _renderer;
    Uint32 _format;
    SdlFonts _fonts;
    std::uint64_t _frame = 0;
    Cache<std::tuple<std::string, int, bool>> _sprites;
    // Rasters of `_sprites` scaled to the size they were copied at in the
    // last frame, which their rasters outlive; a scale tween's sizes go as
    // it passes them.
    Cache<std::tuple<SDL_Texture*, int, int>> _sized;
    // Textures of the other caches tinted and faded, dropped with the texture
    // they copy; together they hold `_modulatedPixels`.
    Cache<ModulatedKey> _modulated;
    long _modulatedPixels = 0;
    bool _software = false;
    bool _copiesAtSize = false;
    Cache<std::uint64_t> _textures;
    Cache<TextKey> _texts;
    SDL_Texture* _white = nullptr;
    Calls _current;
    std::optional<SDL_Rect> _clip;
    Calls _previous;
    std::vector<SDL_Vertex> _geometry;
    int _width = 0;
    int _height = 0;
    SDL_Texture* _backdrop = nullptr;
    // The backdrop holds the first `_backdropCalls` of `_previous` drawn.
    std::size_t _backdropCalls = 0;
    // Frames in a row in which more calls than the backdrop's stayed the
    // same, and the fewest that did in any of them.
    std::uint64_t _steadyFrames = 0;
    std::size_t _steadyCalls = 0;
    SDL_Texture* _lastFrame = nullptr;
    // The screen (or `_lastFrame`) holds the whole of `_previous` drawn.
    bool _frameKept = false;
    std::size_t _redrawnCalls = 0;
};

}  // namespace tabby
