#include "engine/sdl/TextContrast.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/sdl/SdlText.h"
#include "engine/ui/SceneDrawer.h"

namespace tabby {

namespace {

// Glyph pixels covered at least this much count; their soft edges do not.
constexpr std::uint32_t BODY_ALPHA = 160;
// The share of glyph pixels that may read worse than the text's ratio: a sparkle or
// a cat's ear under a letter or two does not make a text unreadable.
constexpr double SPARED = 0.1;
// Glyphs may come this many pixels over a picture's edge: the soft rim of a
// rounded button, an outline's width.
constexpr float EDGE = 4;
// Texts fading in or out, and those of a group faded to half or less, are not
// there to be read.
constexpr float HALF_FADED = 0.51f;
// A picture drawn over a whole text at least this opaque hides it.
constexpr float COVERING_ALPHA = 0.2f;

double Luminance(Color c) {
    auto linear = [](float channel) {
        double v = channel;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

Color FromArgb(std::uint32_t argb) {
    return {static_cast<float>((argb >> 16) & 0xFF) / 255,
            static_cast<float>((argb >> 8) & 0xFF) / 255, static_cast<float>(argb & 0xFF) / 255, 1};
}

// Glyphs are blended onto a clear black surface, which darkens their soft pixels
// by their coverage: this is the colour they were drawn with.
Color Unblended(std::uint32_t argb) {
    Color c = FromArgb(argb);
    float coverage = static_cast<float>(argb >> 24) / 255;
    return {std::min(1.0f, c.r / coverage), std::min(1.0f, c.g / coverage),
            std::min(1.0f, c.b / coverage), 1};
}

std::pair<Vec2, Vec2> Bounds(std::span<const Vertex> triangles) {
    Vec2 low = triangles.front().position, high = low;
    for (const Vertex& v : triangles) {
        low = {std::min(low.x, v.position.x), std::min(low.y, v.position.y)};
        high = {std::max(high.x, v.position.x), std::max(high.y, v.position.y)};
    }
    return {low, high};
}

Color Over(Color top, float opacity, Color bottom) {
    auto mix = [opacity](float a, float b) { return a * opacity + b * (1 - opacity); };
    return {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), 1};
}

}  // namespace

void TextContrast::WithoutTexts::BeginFrame(int width, int height) {
    _clip.reset();
    texts.clear();
    pictures.clear();
    _drawer.BeginFrame(width, height);
}

void TextContrast::WithoutTexts::SetClip(std::optional<Rect> clip) {
    _clip = clip;
    _drawer.SetClip(clip);
}

void TextContrast::WithoutTexts::DrawSprite(const SpriteRequest& sprite,
                                            std::span<const Vertex> triangles) {
    Cover(triangles);
    Keep(sprite.sprite, triangles);  // after Cover: a picture does not hide itself
    _drawer.DrawSprite(sprite, triangles);
}

void TextContrast::WithoutTexts::DrawTexture(const Texture& texture,
                                             std::span<const Vertex> triangles) {
    Cover(triangles);
    _drawer.DrawTexture(texture, triangles);
}

void TextContrast::WithoutTexts::DrawText(const TextRequest& text,
                                          const std::array<Vec2, 4>& corners) {
    texts.push_back({text, corners, false});
}

void TextContrast::WithoutTexts::Keep(const std::string& sprite,
                                      std::span<const Vertex> triangles) {
    if (sprite.empty() || triangles.empty() || triangles.front().color.a < 0.5f) {
        return;
    }
    auto [low, high] = Bounds(triangles);
    if (_clip) {
        // Only what the clip lets show.
        low = {std::max(low.x, _clip->x), std::max(low.y, _clip->y)};
        high = {std::min(high.x, _clip->x + _clip->width),
                std::min(high.y, _clip->y + _clip->height)};
        if (high.x <= low.x || high.y <= low.y) {
            return;
        }
    }
    pictures.push_back({sprite, low, high, false});
}

void TextContrast::WithoutTexts::Cover(std::span<const Vertex> triangles) {
    if (triangles.empty() || triangles.front().color.a < COVERING_ALPHA) {
        return;
    }
    auto [low, high] = Bounds(triangles);
    auto inside = [&](Vec2 c) {
        return c.x >= low.x - 1 && c.y >= low.y - 1 && c.x <= high.x + 1 && c.y <= high.y + 1;
    };
    for (Drawn& text : texts) {
        text.covered =
            text.covered || std::all_of(text.corners.begin(), text.corners.end(), inside);
    }
    for (Picture& picture : pictures) {
        picture.covered = picture.covered || (inside(picture.low) && inside(picture.high));
    }
}

void TextContrast::WithoutTexts::EndFrame() {
    _drawer.EndFrame();
}

TextContrast::TextContrast(int width, int height)
    : _surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)),
      _renderer(SDL_CreateSoftwareRenderer(_surface)),
      _drawer(_renderer, SDL_PIXELFORMAT_ARGB8888) {
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

TextContrast::~TextContrast() {
    SDL_DestroyRenderer(_renderer);
    SDL_FreeSurface(_surface);
}

double TextContrast::Ratio(Color a, Color b) {
    double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::vector<TextContrast::Reading> TextContrast::Read() {
    WithoutTexts frame(_drawer);
    SceneDrawer::Draw(frame);
    SDL_RenderPresent(_renderer);
    std::vector<Reading> readings;
    for (const WithoutTexts::Drawn& text : frame.texts) {
        if (text.covered || text.request.color.a < HALF_FADED || text.request.content.empty()) {
            continue;  // nothing to read
        }
        Reading reading = ReadText(text, frame.pictures);
        if (reading.ratio > 0) {
            readings.push_back(std::move(reading));
        }
    }
    return readings;
}

TextContrast::Reading TextContrast::ReadText(const WithoutTexts::Drawn& text,
                                             const std::vector<WithoutTexts::Picture>& pictures) {
    // The glyphs alone: around an outline, what matters is how the letters stand
    // out from what is behind the whole text.
    TextRequest fill = text.request;
    fill.outlineWidth = 0;
    SDL_Rect box{};
    SDL_Surface* glyphs = SdlText::Render(_drawer.Fonts(), fill, box);
    Reading reading{
        text.request.content, 0,
        text.request.outlineWidth > 0 && text.request.fontSize >= LARGE_TITLE_SIZE ? 3.0 : 4.5, "",
        1};
    if (glyphs == nullptr) {
        return reading;
    }
    const Vec2 topLeft = text.corners[1];
    reading.lastLineShare = LastLineShare(glyphs);
    std::vector<double> ratios;
    Vec2 inkLow{1e9f, 1e9f}, inkHigh{-1e9f, -1e9f};
    SDL_LockSurface(glyphs);
    for (int y = 0; y < glyphs->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(glyphs->pixels) + y * glyphs->pitch);
        for (int x = 0; x < glyphs->w; ++x) {
            if ((row[x] >> 24) < BODY_ALPHA) {
                continue;
            }
            int wx = static_cast<int>(topLeft.x) + x - box.x;
            int wy = static_cast<int>(topLeft.y) + y - box.y;
            if (wx < 0 || wy < 0 || wx >= _surface->w || wy >= _surface->h) {
                continue;
            }
            inkLow = {std::min(inkLow.x, static_cast<float>(wx)),
                      std::min(inkLow.y, static_cast<float>(wy))};
            inkHigh = {std::max(inkHigh.x, static_cast<float>(wx + 1)),
                       std::max(inkHigh.y, static_cast<float>(wy + 1))};
            Color behind = Behind(wx, wy);
            ratios.push_back(Ratio(Over(Unblended(row[x]), text.request.color.a, behind), behind));
        }
    }
    SDL_UnlockSurface(glyphs);
    SDL_FreeSurface(glyphs);
    if (!ratios.empty()) {
        auto spared = ratios.begin() +
                      static_cast<std::ptrdiff_t>(static_cast<double>(ratios.size()) * SPARED);
        std::nth_element(ratios.begin(), spared, ratios.end());
        reading.ratio = *spared;
    }
    for (const WithoutTexts::Picture& picture : pictures) {
        if (picture.covered) {
            continue;
        }
        float across = std::min(inkHigh.x, picture.high.x) - std::max(inkLow.x, picture.low.x);
        float down = std::min(inkHigh.y, picture.high.y) - std::max(inkLow.y, picture.low.y);
        bool holds = picture.low.x <= inkLow.x + EDGE && picture.low.y <= inkLow.y + EDGE &&
                     picture.high.x >= inkHigh.x - EDGE && picture.high.y >= inkHigh.y - EDGE;
        if (across > EDGE && down > EDGE && !holds) {
            reading.crossed = picture.sprite;
        }
    }
    return reading;
}

double TextContrast::LastLineShare(SDL_Surface* glyphs) {
    // Lines are the bands of rows with ink, apart by rows without.
    struct Band {
        int minX, maxX;
    };
    std::vector<Band> bands;
    bool inBand = false;
    SDL_LockSurface(glyphs);
    for (int y = 0; y < glyphs->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(glyphs->pixels) + y * glyphs->pitch);
        int minX = glyphs->w, maxX = -1;
        for (int x = 0; x < glyphs->w; ++x) {
            if ((row[x] >> 24) >= BODY_ALPHA) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
        }
        if (maxX < 0) {
            inBand = false;
            continue;
        }
        if (!inBand) {
            bands.push_back({minX, maxX});
            inBand = true;
        }
        bands.back() = {std::min(bands.back().minX, minX), std::max(bands.back().maxX, maxX)};
    }
    SDL_UnlockSurface(glyphs);
    int widest = 0;
    for (const Band& band : bands) {
        widest = std::max(widest, band.maxX - band.minX + 1);
    }
    // Marks above or below the letters (Thai's, Vietnamese tones) may make thin
    // bands of their own; a band under a tenth of the widest is taken for one.
    std::erase_if(bands, [&](const Band& b) { return (b.maxX - b.minX + 1) * 10 < widest; });
    if (bands.size() < 2) {
        return 1;
    }
    return static_cast<double>(bands.back().maxX - bands.back().minX + 1) / widest;
}

Color TextContrast::Behind(int x, int y) const {
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(_surface->pixels) + y * _surface->pitch);
    return FromArgb(row[x]);
}

}  // namespace tabby
