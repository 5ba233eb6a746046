#include "engine/sdl/SdlRenderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <vector>

#include "engine/base/Log.h"
#include "engine/draw/Texture.h"
#include "engine/resources/Sprites.h"
#include "engine/sdl/SdlText.h"
#include "engine/ui/Text.h"

namespace tabby {

namespace {

// Upper limit, in pixels, for the longer side of a rasterised SVG.
constexpr int MAX_RASTER = 4096;

// Raster sizes step by a quarter octave, so that a scale tween does not
// rasterise a sprite again every frame.
int Bucket(int pixels) {
    // For 100 pixels, 4 * log2(100) is 26.6, rounded up to 27, and 2^(27/4) rounds up to 108.
    // Sizes 91 to 108 or so thus share one raster, never smaller than asked below the cap. The max
    // keeps log2 away from zero.
    float steps = std::ceil(4 * std::log2(static_cast<float>(std::max(pixels, 1))));
    return std::min(MAX_RASTER, static_cast<int>(std::ceil(std::exp2(steps / 4))));
}

Uint8 Channel(float v) {
    // Adding 0.5 before the cut rounds to the nearest step: 0.5 becomes 128.
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f);
}

// Replaces each pixel by its brightness in place and keeps its alpha; pure red 255 becomes 76.
// Pixels are read as Uint32, so the surface must have 32-bit pixels, which ToArgb provides.
void MakeGrey(SDL_Surface* surface) {
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
        auto* row =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            Uint8 r = 0, g = 0, b = 0, a = 0;
            SDL_GetRGBA(row[x], surface->format, &r, &g, &b, &a);
            auto l = static_cast<Uint8>(0.299f * r + 0.587f * g + 0.114f * b);
            row[x] = SDL_MapRGBA(surface->format, l, l, l, a);
        }
    }
    SDL_UnlockSurface(surface);
}

bool Overlap(const SDL_Rect& a, const SDL_Rect& b) {
    return SDL_HasIntersection(&a, &b) == SDL_TRUE;
}

bool Inside(const SDL_Rect& inner, const SDL_Rect& outer) {
    return SDL_RectEmpty(&inner) ||
           (inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
            inner.y + inner.h <= outer.y + outer.h);
}

SDL_Rect Intersection(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect both{};
    SDL_IntersectRect(&a, &b, &both);
    return both;
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect both{};
    SDL_UnionRect(&a, &b, &both);
    return both;
}

// Joins rectangles that overlap until none does; true when any were joined.
// Past a few, all become one: each costs a pass over the frame's calls.
bool Join(std::vector<SDL_Rect>& areas) {
    constexpr std::size_t MOST_AREAS = 32;
    bool joined = false;
    for (std::size_t i = 0; i < areas.size(); ++i) {
        for (std::size_t j = i + 1; j < areas.size();) {
            if (Overlap(areas[i], areas[j])) {
                areas[i] = Union(areas[i], areas[j]);
                areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
                joined = true;
                j = i + 1;
            } else {
                ++j;
            }
        }
    }
    if (areas.size() > MOST_AREAS) {
        SDL_Rect all{};
        for (const SDL_Rect& area : areas) {
            all = Union(all, area);
        }
        areas = {all};
        joined = true;
    }
    return joined;
}

// Takes ownership of the surface: it is freed whether or not the conversion works, and the caller
// owns the result. Null passes through, so a failed load can be handed in directly.
SDL_Surface* ToArgb(SDL_Surface* surface) {
    if (surface == nullptr) {
        return nullptr;
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    return converted;
}

// Quads come as (bottom-left, top-left, top-right, bottom-left, top-right,
// bottom-right). An upright one of a single colour is copied as a rectangle,
// which software renderers do far faster than triangles; this is where.
std::optional<SDL_FRect> CopiedRect(std::span<const Vertex> quad) {
    const Vertex& bl = quad[0];
    const Vertex& tl = quad[1];
    const Vertex& tr = quad[2];
    const Vertex& br = quad[5];
    auto same = [](float a, float b) { return std::abs(a - b) < 0.01f; };
    bool upright = same(tl.position.x, bl.position.x) && same(tr.position.x, br.position.x) &&
                   same(tl.position.y, tr.position.y) && same(bl.position.y, br.position.y) &&
                   tl.position.x < tr.position.x && tl.position.y < bl.position.y;
    bool plainUv = same(tl.uv.x, bl.uv.x) && same(tr.uv.x, br.uv.x) && same(tl.uv.y, tr.uv.y) &&
                   same(bl.uv.y, br.uv.y) && tl.uv.x < tr.uv.x && tl.uv.y < bl.uv.y;
    bool oneColor =
        std::all_of(quad.begin(), quad.end(), [&](const Vertex& v) { return v.color == bl.color; });
    if (!upright || !plainUv || !oneColor) {
        return std::nullopt;
    }
    return SDL_FRect{tl.position.x, tl.position.y, tr.position.x - tl.position.x,
                     bl.position.y - tl.position.y};
}

// The texture pixels a quad copied as a rectangle takes, of a w x h texture.
SDL_Rect SourceRect(std::span<const Vertex> quad, int w, int h) {
    auto edge = [](float uv, int size) {
        return static_cast<int>(std::lround(uv * static_cast<float>(size)));
    };
    SDL_Rect source{edge(quad[1].uv.x, w), edge(quad[1].uv.y, h), 0, 0};
    source.w = edge(quad[2].uv.x, w) - source.x;
    source.h = edge(quad[0].uv.y, h) - source.y;
    return source;
}

// The pixels a single quad copies the whole of its texture to, when it is
// copied as a rectangle: SDL drops the fractions of the target's corner and size.
std::optional<SDL_Point> WholeCopySize(std::span<const Vertex> triangles) {
    if (triangles.size() != 6) {
        return std::nullopt;
    }
    std::optional<SDL_FRect> target = CopiedRect(triangles);
    auto near = [](Vec2 a, Vec2 b) {
        return std::abs(a.x - b.x) < 1e-4f && std::abs(a.y - b.y) < 1e-4f;
    };
    if (!target || !near(triangles[1].uv, {0, 0}) || !near(triangles[5].uv, {1, 1})) {
        return std::nullopt;
    }
    SDL_Point size{static_cast<int>(target->w), static_cast<int>(target->h)};
    if (size.x < 1 || size.y < 1) {
        return std::nullopt;
    }
    return size;
}

long Pixels(SDL_Texture* texture) {
    int w = 0;
    int h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    return static_cast<long>(w) * h;
}

bool SameClip(const std::optional<SDL_Rect>& a, const std::optional<SDL_Rect>& b) {
    if (!a || !b) {
        return a.has_value() == b.has_value();
    }
    return a->x == b->x && a->y == b->y && a->w == b->w && a->h == b->h;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, Uint32 format)
    : _renderer(renderer), _format(format) {
    SDL_RendererInfo info{};
    _software =
        SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // Other renderers scale copies for free, and may lose what they drew
    // into textures.
    _copiesAtSize = _software && SDL_RenderTargetSupported(renderer) == SDL_TRUE;
}

SdlRenderer::~SdlRenderer() {
    auto drop = [](auto& cache) {
        for (auto& [key, cached] : cache) {
            SDL_DestroyTexture(cached.texture);
        }
    };
    drop(_modulated);
    drop(_sprites);
    drop(_sized);
    drop(_textures);
    drop(_texts);
    if (_white != nullptr) {
        SDL_DestroyTexture(_white);
    }
    for (SDL_Texture* texture : {_backdrop, _lastFrame}) {
        if (texture != nullptr) {
            SDL_DestroyTexture(texture);
        }
    }
}

void SdlRenderer::BeginFrame(int width, int height) {
    ++_frame;
    if (width != _width || height != _height) {
        _width = width;
        _height = height;
        for (SDL_Texture** texture : {&_backdrop, &_lastFrame}) {
            if (*texture != nullptr) {
                SDL_DestroyTexture(*texture);
                *texture = nullptr;
            }
        }
        _backdropCalls = 0;
        _frameKept = false;
        _previous.calls.clear();
    }
    _current.calls.clear();
    _current.vertices.clear();
    _clip.reset();
}

void SdlRenderer::SetClip(std::optional<Rect> clip) {
    if (!clip) {
        _clip.reset();
        return;
    }
    // Whole pixels, each edge at the nearest pixel boundary.
    auto edge = [](float v) { return static_cast<int>(std::lround(v)); };
    int left = edge(clip->x);
    int top = edge(clip->y);
    _clip = SDL_Rect{left, top, std::max(0, edge(clip->x + clip->width) - left),
                     std::max(0, edge(clip->y + clip->height) - top)};
}

void SdlRenderer::EndFrame() {
    std::size_t same = SameCalls();
    if (_backdropCalls > same) {
        _backdropCalls = 0;
    }
    _steadyFrames = same > _backdropCalls ? _steadyFrames + 1 : 0;
    _steadyCalls = _steadyFrames == 1 ? same : std::min(_steadyCalls, same);
    if (same > _backdropCalls && (_backdropCalls == 0 || _steadyFrames >= BACKDROP_GROWS_AFTER) &&
        Target(_backdrop, "backdrop") != nullptr) {
        std::size_t calls = _backdropCalls == 0 ? same : _steadyCalls;
        SDL_SetRenderTarget(_renderer, _backdrop);
        if (_backdropCalls == 0) {
            Clear();
        }
        Run(_backdropCalls, calls);
        SDL_SetRenderTarget(_renderer, nullptr);
        _backdropCalls = calls;
        _steadyFrames = 0;
    }
    Draw(same);
    std::swap(_current, _previous);
    for (auto it = _modulated.begin(); it != _modulated.end();) {
        it = _frame - it->second.lastUsed > KEEP_FRAMES ? DropModulated(it) : std::next(it);
    }
    Evict(_sprites, KEEP_FRAMES);
    Evict(_sized, 0);
    Evict(_textures, KEEP_FRAMES);
    Evict(_texts, KEEP_FRAMES);
}

template <class Key>
void SdlRenderer::Evict(Cache<Key>& cache, std::uint64_t keep) {
    std::erase_if(cache, [this, keep](auto& entry) {
        if (_frame - entry.second.lastUsed <= keep) {
            return false;
        }
        Destroy(entry.second.texture);
        return true;
    });
}

// A texture and its tinted or faded copies: a texture made later at the same
// address must not find them.
void SdlRenderer::Destroy(SDL_Texture* texture) {
    for (auto it = _modulated.begin(); it != _modulated.end();) {
        it = std::get<0>(it->first) == texture ? DropModulated(it) : std::next(it);
    }
    SDL_DestroyTexture(texture);
}

SdlRenderer::Cache<SdlRenderer::ModulatedKey>::iterator SdlRenderer::DropModulated(
    Cache<ModulatedKey>::iterator copy) {
    _modulatedPixels -= Pixels(copy->second.texture);
    SDL_DestroyTexture(copy->second.texture);
    return _modulated.erase(copy);
}

void SdlRenderer::Add(SDL_Texture* texture, std::span<const Vertex> triangles) {
    _current.calls.push_back({texture, _current.vertices.size(), triangles.size(), _clip,
                              ClipsExactly(texture, triangles)});
    _current.vertices.insert(_current.vertices.end(), triangles.begin(), triangles.end());
}

// Every quad a fill or an unscaled copy: inside any rectangle, the call clipped
// to it draws the pixels it draws whole. Scaled copies and triangles may not.
bool SdlRenderer::ClipsExactly(SDL_Texture* texture, std::span<const Vertex> triangles) const {
    if (triangles.empty() || triangles.size() % 6 != 0) {
        return false;
    }
    int w = 0;
    int h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    for (std::size_t at = 0; at < triangles.size(); at += 6) {
        auto quad = triangles.subspan(at, 6);
        std::optional<SDL_FRect> target = CopiedRect(quad);
        if (!target) {
            return false;
        }
        SDL_Rect source = SourceRect(quad, w, h);
        bool unscaled =
            source.w == static_cast<int>(target->w) && source.h == static_cast<int>(target->h);
        if (texture != _white && !unscaled) {
            return false;
        }
    }
    return true;
}

// A texture still cached has the same pixels as when it was last drawn.
bool SdlRenderer::Same(const Calls& a, const Call& callA, const Calls& b, const Call& callB) {
    return callA.texture == callB.texture && SameClip(callA.clip, callB.clip) &&
           std::ranges::equal(std::span(a.vertices).subspan(callA.first, callA.count),
                              std::span(b.vertices).subspan(callB.first, callB.count));
}

// The calls from the first on that are the same as the last frame's.
std::size_t SdlRenderer::SameCalls() const {
    std::size_t n = std::min(_current.calls.size(), _previous.calls.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (!Same(_current, _current.calls[i], _previous, _previous.calls[i])) {
            return i;
        }
    }
    return n;
}

// The calls from the last back that are the same as the last frame's, among
// those after the first `same`.
std::size_t SdlRenderer::SameCallsAtEnd(std::size_t same) const {
    std::size_t n = std::min(_current.calls.size(), _previous.calls.size()) - same;
    for (std::size_t i = 0; i < n; ++i) {
        if (!Same(_current, _current.calls[_current.calls.size() - 1 - i], _previous,
                  _previous.calls[_previous.calls.size() - 1 - i])) {
            return i;
        }
    }
    return n;
}

// The whole pixels a call's triangles can touch inside its clip, and one
// more on each side.
SDL_Rect SdlRenderer::Bounds(const Calls& calls, const Call& call) const {
    auto vertices = std::span(calls.vertices).subspan(call.first, call.count);
    if (vertices.empty()) {
        return {};
    }
    Vec2 low = vertices.front().position;
    Vec2 high = low;
    for (const Vertex& v : vertices) {
        low = {std::min(low.x, v.position.x), std::min(low.y, v.position.y)};
        high = {std::max(high.x, v.position.x), std::max(high.y, v.position.y)};
    }
    // The one more: a rectangle is copied or filled at rounded corners.
    int left = std::max(0, static_cast<int>(std::floor(low.x)) - 1);
    int top = std::max(0, static_cast<int>(std::floor(low.y)) - 1);
    int right = std::min(_width, static_cast<int>(std::ceil(high.x)) + 1);
    int bottom = std::min(_height, static_cast<int>(std::ceil(high.y)) + 1);
    SDL_Rect bounds{left, top, right - left, bottom - top};
    if (call.clip && SDL_IntersectRect(&bounds, &*call.clip, &bounds) == SDL_FALSE) {
        return {};
    }
    return bounds;
}

// Where this frame's pixels may differ from the last frame's: around the
// calls that differ from the last frame's at the same place when both frames
// made as many, else around all between those the same at the start and
// those the same at the end, in either frame. Each rectangle grows over every
// call that overlaps it and would not draw the same pixels clipped to it, so
// that those can be drawn whole, from the backdrop up, without touching a
// pixel outside it; rectangles that come to overlap are joined.
std::vector<SDL_Rect> SdlRenderer::Changed(std::size_t same) const {
    bool aligned = _current.calls.size() == _previous.calls.size();
    std::size_t end = aligned ? 0 : SameCallsAtEnd(same);
    std::vector<SDL_Rect> areas;
    for (const Calls* calls : {&_current, &_previous}) {
        for (std::size_t i = same; i + end < calls->calls.size(); ++i) {
            if (aligned && Same(_current, _current.calls[i], _previous, _previous.calls[i])) {
                continue;
            }
            if (SDL_Rect bounds = Bounds(*calls, calls->calls[i]); !SDL_RectEmpty(&bounds)) {
                areas.push_back(bounds);
            }
        }
    }
    Join(areas);
    for (bool grown = !areas.empty(); grown;) {
        grown = false;
        for (std::size_t i = _backdropCalls; i < _current.calls.size(); ++i) {
            if (_current.calls[i].clipsExactly) {
                continue;
            }
            SDL_Rect bounds = Bounds(_current, _current.calls[i]);
            for (SDL_Rect& area : areas) {
                if (Overlap(bounds, area) && !Inside(bounds, area)) {
                    area = Union(area, bounds);
                    grown = true;
                }
            }
        }
        grown = Join(areas) || grown;
    }
    return areas;
}

// A texture of the screen's size and pixel format to draw into, made on first
// use; nullptr where the renderer cannot draw into textures.
SDL_Texture* SdlRenderer::Target(SDL_Texture*& texture, const char* what) {
    if (texture == nullptr && SDL_RenderTargetSupported(_renderer)) {
        texture = SDL_CreateTexture(_renderer, _format, SDL_TEXTUREACCESS_TARGET, _width, _height);
        if (texture == nullptr) {
            Log::Error(std::string("Cannot keep the frame's ") + what + ": " + SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    }
    return texture;
}

// Draws the frame anew only where it changed: on the screen itself where it
// keeps the last frame, else into the last frame's texture, which is then
// copied to the screen. Without textures to draw into, draws it whole on the
// screen.
void SdlRenderer::Draw(std::size_t same) {
    SDL_Rect screen{0, 0, _width, _height};
    SDL_Texture* frame = _software ? nullptr : Target(_lastFrame, "last picture");
    bool keeps = _software || frame != nullptr;
    std::vector<SDL_Rect> areas =
        keeps && _frameKept ? Changed(same) : std::vector<SDL_Rect>{screen};
    _redrawnCalls = 0;
    if (frame != nullptr) {
        SDL_SetRenderTarget(_renderer, frame);
    }
    for (const SDL_Rect& area : areas) {
        if (_backdropCalls > 0) {
            SDL_RenderCopy(_renderer, _backdrop, &area, &area);
        } else {
            SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
            SDL_RenderFillRect(_renderer, &area);
            SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
        }
        _redrawnCalls += Run(_backdropCalls, _current.calls.size(), &area);
    }
    if (frame != nullptr) {
        SDL_SetRenderTarget(_renderer, nullptr);
        SDL_RenderCopy(_renderer, frame, nullptr, nullptr);
    }
    _frameKept = keeps;
}

void SdlRenderer::Clear() {
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    SDL_RenderClear(_renderer);
}

// Runs the calls [from, to), each inside its clip; only those that overlap
// `area` when one is given, clipped to it. Returns how many it ran.
std::size_t SdlRenderer::Run(std::size_t from, std::size_t to, const SDL_Rect* area) {
    std::optional<SDL_Rect> clip;
    std::size_t ran = 0;
    for (std::size_t i = from; i < to; ++i) {
        const Call& call = _current.calls[i];
        std::optional<SDL_Rect> inside = call.clip;
        if (area != nullptr) {
            if (!Overlap(Bounds(_current, call), *area)) {
                continue;
            }
            inside = call.clip ? Intersection(*call.clip, *area) : *area;
        }
        ++ran;
        if (!SameClip(inside, clip)) {
            clip = inside;
            SDL_RenderSetClipRect(_renderer, clip ? &*clip : nullptr);
        }
        Geometry(call.texture, std::span(_current.vertices).subspan(call.first, call.count));
    }
    if (clip) {
        SDL_RenderSetClipRect(_renderer, nullptr);
    }
    return ran;
}

SDL_Texture* SdlRenderer::White() {
    // Stands in for sprites without a name; the vertex colours give it its colour.
    if (_white == nullptr) {
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 255, 255, 255));
        _white = SDL_CreateTextureFromSurface(_renderer, surface);
        SDL_FreeSurface(surface);
    }
    return _white;
}

// The sprite's texture for these triangles. A software renderer copies a
// texture scaled and blended through a slow path, several times as costly as
// an unscaled copy; so a sprite copied whole at another size than its raster's
// is copied from the raster scaled once to that size, with the same pixels.
SDL_Texture* SdlRenderer::Sprite(const SpriteRequest& request, std::span<const Vertex> triangles) {
    SDL_Texture* raster = Raster(request);
    std::optional<SDL_Point> size =
        _copiesAtSize && raster != nullptr ? WholeCopySize(triangles) : std::nullopt;
    int w = 0;
    int h = 0;
    if (!size || SDL_QueryTexture(raster, nullptr, nullptr, &w, &h) != 0 ||
        (w == size->x && h == size->y)) {
        return raster;
    }
    auto key = std::make_tuple(raster, size->x, size->y);
    auto it = _sized.find(key);
    if (it == _sized.end()) {
        SDL_Texture* sized = Resized(raster, *size);
        if (sized == nullptr) {
            return raster;
        }
        it = _sized.emplace(key, Cached{sized, {}, _frame}).first;
    }
    it->second.lastUsed = _frame;
    return it->second.texture;
}

// The raster copied once, scaled to `size`, into a texture of its own.
SDL_Texture* SdlRenderer::Resized(SDL_Texture* raster, SDL_Point size) {
    Uint32 format = 0;
    SDL_QueryTexture(raster, &format, nullptr, nullptr, nullptr);
    SDL_Texture* sized =
        SDL_CreateTexture(_renderer, format, SDL_TEXTUREACCESS_TARGET, size.x, size.y);
    if (sized == nullptr) {
        // Copies stay scaled from now on, rather than failing every frame.
        Log::Error(std::string("Cannot copy a picture at its drawn size: ") + SDL_GetError());
        _copiesAtSize = false;
        return nullptr;
    }
    SDL_Texture* target = SDL_GetRenderTarget(_renderer);
    SDL_SetRenderTarget(_renderer, sized);
    SDL_SetTextureBlendMode(raster, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(_renderer, raster, nullptr, nullptr);
    SDL_SetTextureBlendMode(raster, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(_renderer, target);
    SDL_SetTextureBlendMode(sized, SDL_BLENDMODE_BLEND);
    return sized;
}

SDL_Texture* SdlRenderer::Raster(const SpriteRequest& request) {
    auto info = Sprites::Info(request.sprite);
    if (!info) {
        return nullptr;
    }
    const std::string& bytes = info->asset->Bytes();
    bool svg = info->asset->GetFormat() == SpriteAsset::Format::Svg;
    // An SVG is rasterised at its own aspect, as large as the larger side asks.
    float scale = std::max(static_cast<float>(request.width) / info->size.x,
                           static_cast<float>(request.height) / info->size.y);
    int longest = static_cast<int>(std::ceil(std::max(info->size.x, info->size.y) * scale));
    int size = svg ? Bucket(longest) : 0;
    auto key = std::make_tuple(request.sprite, size, request.grey);
    if (auto it = _sprites.find(key); it != _sprites.end()) {
        it->second.lastUsed = _frame;
        return it->second.texture;
    }
    SDL_Surface* surface = nullptr;
    SDL_RWops* file = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (svg) {
        float k = static_cast<float>(size) / std::max(info->size.x, info->size.y);
        surface =
            IMG_LoadSizedSVG_RW(file, std::max(1, static_cast<int>(std::lround(info->size.x * k))),
                                std::max(1, static_cast<int>(std::lround(info->size.y * k))));
        SDL_RWclose(file);
    } else {
        surface = IMG_Load_RW(file, 1);
    }
    surface = ToArgb(surface);
    if (surface == nullptr) {
        Log::Error("Cannot load the sprite " + request.sprite + ": " + IMG_GetError());
        _sprites[key] = {nullptr, {}, _frame};
        return nullptr;
    }
    if (request.grey) {
        MakeGrey(surface);
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(_renderer, surface);
    SDL_FreeSurface(surface);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    _sprites[key] = {texture, {}, _frame};
    return texture;
}

bool SdlRenderer::CopyUpright(SDL_Texture* texture, std::span<const Vertex> quad) {
    std::optional<SDL_FRect> copied = CopiedRect(quad);
    if (!copied) {
        return false;
    }
    const Vertex& bl = quad[0];
    int w = 0;
    int h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    SDL_Rect source = SourceRect(quad, w, h);
    if (source.w <= 0 || source.h <= 0) {
        return true;
    }
    const SDL_FRect& target = *copied;
    // A plain colour is filled rather than stretched from the white texture:
    // software renderers blend a fill many times faster than a stretched copy,
    // which a veil over the whole screen makes plain. A copy under a pixel wide
    // draws nothing, a fill one pixel.
    if (texture == _white && target.w >= 1 && target.h >= 1) {
        Uint8 alpha = Channel(bl.color.a);
        SDL_SetRenderDrawBlendMode(_renderer,
                                   alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(_renderer, Channel(bl.color.r), Channel(bl.color.g),
                               Channel(bl.color.b), alpha);
        SDL_RenderFillRectF(_renderer, &target);
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
        return true;
    }
    SDL_Color color{Channel(bl.color.r), Channel(bl.color.g), Channel(bl.color.b),
                    Channel(bl.color.a)};
    if (SDL_Texture* modulated = Modulated(texture, color)) {
        SDL_RenderCopyF(_renderer, modulated, &source, &target);
        return true;
    }
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    SDL_RenderCopyF(_renderer, texture, &source, &target);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    return true;
}

// The texture tinted and faded by `color`, where a software renderer would
// tint it as it blends, several times as costly as a plain blend; nullptr to
// copy it tinted as it goes. Whether a copy is made depends only on the
// texture's size, so that a call draws the same pixels every time.
SDL_Texture* SdlRenderer::Modulated(SDL_Texture* texture, SDL_Color color) {
    bool plain = color.r == 255 && color.g == 255 && color.b == 255 && color.a == 255;
    if (plain || !_copiesAtSize) {
        return nullptr;
    }
    ModulatedKey key{texture, static_cast<Uint32>(color.r) << 24 |
                                  static_cast<Uint32>(color.g) << 16 |
                                  static_cast<Uint32>(color.b) << 8 | color.a};
    if (auto it = _modulated.find(key); it != _modulated.end()) {
        it->second.lastUsed = _frame;
        return it->second.texture;
    }
    long pixels = Pixels(texture);
    long screen = static_cast<long>(_width) * _height;
    long most = MODULATED_SCREENS * screen;
    if (pixels < screen / MODULATED_FROM_SHARE || pixels > most) {
        return nullptr;
    }
    while (_modulatedPixels + pixels > most) {
        DropModulated(std::min_element(
            _modulated.begin(), _modulated.end(),
            [](const auto& a, const auto& b) { return a.second.lastUsed < b.second.lastUsed; }));
    }
    SDL_Texture* modulated = MakeModulated(texture, color);
    if (modulated != nullptr) {
        _modulated.emplace(key, Cached{modulated, {}, _frame});
        _modulatedPixels += pixels;
    }
    return modulated;
}

// Copies the texture tinted and faded into one of its own, from inside a
// frame's drawing: whatever is drawn on and its clip stay as they were.
SDL_Texture* SdlRenderer::MakeModulated(SDL_Texture* texture, SDL_Color color) {
    Uint32 format = 0;
    int w = 0;
    int h = 0;
    SDL_QueryTexture(texture, &format, nullptr, &w, &h);
    SDL_Texture* modulated = SDL_CreateTexture(_renderer, format, SDL_TEXTUREACCESS_TARGET, w, h);
    if (modulated == nullptr) {
        Log::Error(std::string("Cannot keep a tinted picture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Texture* target = SDL_GetRenderTarget(_renderer);
    SDL_Rect clip{};
    SDL_RenderGetClipRect(_renderer, &clip);
    bool clipped = SDL_RenderIsClipEnabled(_renderer) == SDL_TRUE;
    SDL_ScaleMode scale = SDL_ScaleModeLinear;
    SDL_GetTextureScaleMode(texture, &scale);
    SDL_SetTextureScaleMode(modulated, scale);
    SDL_SetRenderTarget(_renderer, modulated);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    SDL_RenderCopy(_renderer, texture, nullptr, nullptr);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(_renderer, target);
    SDL_RenderSetClipRect(_renderer, clipped ? &clip : nullptr);
    SDL_SetTextureBlendMode(modulated, SDL_BLENDMODE_BLEND);
    return modulated;
}

void SdlRenderer::Geometry(SDL_Texture* texture, std::span<const Vertex> triangles) {
    // A member buffer, so its memory is reused from call to call.
    std::vector<SDL_Vertex>& vertices = _geometry;
    vertices.clear();
    for (size_t at = 0; at < triangles.size(); at += 6) {
        // A tail of fewer than six vertices is not a quad and goes straight to the triangles.
        auto quad = triangles.subspan(at, std::min<size_t>(6, triangles.size() - at));
        if (quad.size() == 6 && CopyUpright(texture, quad)) {
            continue;
        }
        for (const Vertex& v : quad) {
            vertices.push_back(
                {{v.position.x, v.position.y},
                 {Channel(v.color.r), Channel(v.color.g), Channel(v.color.b), Channel(v.color.a)},
                 {v.uv.x, v.uv.y}});
        }
    }
    if (!vertices.empty()) {
        SDL_RenderGeometry(_renderer, texture, vertices.data(), static_cast<int>(vertices.size()),
                           nullptr, 0);
    }
}

void SdlRenderer::DrawSprite(const SpriteRequest& sprite, std::span<const Vertex> triangles) {
    SDL_Texture* texture = sprite.sprite.empty() ? White() : Sprite(sprite, triangles);
    if (texture != nullptr) {
        Add(texture, triangles);
    }
}

void SdlRenderer::DrawTexture(const Texture& texture, std::span<const Vertex> triangles) {
    // Pixels are read only when the id is not cached, so new contents under the same id do not
    // show while the entry lives.
    auto it = _textures.find(texture.Id());
    if (it == _textures.end()) {
        SDL_Surface* surface = nullptr;
        if (texture.IsEncoded()) {
            SDL_RWops* bytes = SDL_RWFromConstMem(texture.Encoded().data(),
                                                  static_cast<int>(texture.Encoded().size()));
            surface = ToArgb(IMG_Load_RW(bytes, 1));
        } else {
            // This surface borrows the texture's pixels, in rows of width * 4 bytes without
            // padding. Making the SDL texture copies them, so freeing the surface is enough.
            surface = SDL_CreateRGBSurfaceWithFormatFrom(
                const_cast<std::uint8_t*>(texture.Pixels().data()), texture.Width(),
                texture.Height(), 32, texture.Width() * 4, SDL_PIXELFORMAT_RGBA32);
        }
        SDL_Texture* made =
            surface != nullptr ? SDL_CreateTextureFromSurface(_renderer, surface) : nullptr;
        if (surface != nullptr) {
            SDL_FreeSurface(surface);
        }
        if (made == nullptr) {
            Log::Error(std::string("Cannot make a texture of a picture: ") + SDL_GetError());
        }
        if (made != nullptr) {
            SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
            if (texture.GetFilter() == Texture::Filter::Sharp) {
                SDL_SetTextureScaleMode(made, SDL_ScaleModeNearest);
            }
        }
        // Null is stored too, so a picture that fails is not tried again each frame.
        it = _textures.emplace(texture.Id(), Cached{made, {}, _frame}).first;
    }
    it->second.lastUsed = _frame;
    if (it->second.texture != nullptr) {
        Add(it->second.texture, triangles);
    }
}

void SdlRenderer::DrawText(const TextRequest& text, const std::array<Vec2, 4>& corners) {
    // The key holds what the raster depends on. The language is included because it can change the
    // fonts for the same content. The text colour's alpha is left out, as it is applied when
    // drawing, so a fade reuses one texture.
    TextKey key{
        text.content,
        Text::Language(),
        {text.fontSize, text.pixelsPerUnit, static_cast<float>(text.boxWidth),
         static_cast<float>(text.boxHeight), static_cast<float>(text.alignment),
         text.wrap ? 1.0f : 0.0f, text.lineSpacing, text.color.r, text.color.g, text.color.b,
         text.outlineWidth, text.outlineColor.r, text.outlineColor.g, text.outlineColor.b}};
    auto it = _texts.find(key);
    if (it == _texts.end()) {
        SDL_Rect box{};
        SDL_Surface* surface = SdlText::Render(_fonts, text, box);
        SDL_Texture* texture =
            surface != nullptr ? SDL_CreateTextureFromSurface(_renderer, surface) : nullptr;
        if (surface != nullptr) {
            SDL_FreeSurface(surface);
        }
        int w = 0;
        int h = 0;
        if (texture != nullptr) {
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
        }
        // The box keeps the offset that Render reported, but its size is taken from the texture
        // made.
        it = _texts.emplace(key, Cached{texture, {box.x, box.y, w, h}, _frame}).first;
    }
    Cached& cached = it->second;
    cached.lastUsed = _frame;
    if (cached.texture == nullptr) {
        return;
    }
    // Box pixel (x, y), y downward from the box's top-left, to window pixels.
    Vec2 origin = corners[1];
    // Window distance per box pixel: a box 200 wide whose top edge spans 100 window pixels gives
    // 0.5 each. Using the corners as vectors lets rotated texts work too.
    Vec2 xAxis = (corners[2] - corners[1]) / static_cast<float>(text.boxWidth);
    Vec2 yAxis = (corners[0] - corners[1]) / static_cast<float>(text.boxHeight);
    auto at = [&](float x, float y) { return origin + xAxis * x + yAxis * y; };
    // The texture may start outside the box: an offset of (3, 2) puts its top-left at box pixel
    // (-3, -2).
    float left = static_cast<float>(-cached.box.x);
    float top = static_cast<float>(-cached.box.y);
    float right = left + static_cast<float>(cached.box.w);
    float bottom = top + static_cast<float>(cached.box.h);
    // White, because the text's colour is already in the raster; only the alpha is still to be
    // applied.
    Color tint{1, 1, 1, text.color.a};
    Vertex tl{at(left, top), {0, 0}, tint};
    Vertex tr{at(right, top), {1, 0}, tint};
    Vertex bl{at(left, bottom), {0, 1}, tint};
    Vertex br{at(right, bottom), {1, 1}, tint};
    // This vertex order is the one CopyUpright reads, so upright text can be copied as a
    // rectangle.
    std::array<Vertex, 6> quad{bl, tl, tr, bl, tr, br};
    Add(cached.texture, quad);
}

}  // namespace tabby
