#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "SdlFixture.h"
#include "engine/draw/Texture.h"
#include "engine/resources/Sprites.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace tabby {
namespace {

// A scene of five draw calls: a full-screen background, a panel, a cat, a
// half-transparent square over them and a text on top.
class SdlRendererTest : public SdlFixture {
protected:
    SdlRendererTest() {
        Node* canvas = Canvas();
        // The order of creation is the drawing order, so the calls are numbered background 0,
        // panel 1, cat 2, veil 3 and label 4. The tables below rely on these positions.
        background = Add(canvas, {0, 0}, {1080, 1920}, Color::Hex(0x6d9dc5), "");
        panel = Add(canvas, {0, 100}, {700, 500}, Color::White(), "Demo/panel");
        cat = Add(canvas, {-100, 150}, {200, 180}, Color::White(), "Demo/cat");
        veil = Add(canvas, {60, 120}, {300, 300}, Color::Hex(0x00ff00, 0.5f), "");
        Node* node = canvas->AddChild("label");
        node->SetSize({600, 120});
        node->SetAnchoredPosition({0, -300});
        label = node->AddComponent<Text>();
        label->SetContent("Slide the cats!");
        label->SetFontSize(60);
        label->SetColor(Color::Hex(0x3d2c1e));
    }

    Image* Add(Node* parent, Vec2 center, Vec2 size, Color color, std::string sprite) {
        Node* node = parent->AddChild("image");
        node->SetSize(size);
        node->SetAnchoredPosition(center);
        auto* image = node->AddComponent<Image>();
        image->SetColor(color);
        image->SetSprite(std::move(sprite));
        return image;
    }

    // How many pixels of the last frame differ from the same scene drawn
    // whole by a renderer that keeps no backdrop yet.
    int PixelsUnlikeAWholeDrawing() {
        // Opened anew for each comparison, so it has no earlier frame to reuse. It draws the scene
        // as it stands, without advancing the engine.
        auto whole = SdlOffscreen::Open(540, 960);
        whole->Draw();
        int differ = 0;
        for (int y = 0; y < 960; ++y) {
            for (int x = 0; x < 540; ++x) {
                differ += offscreen->Pixel(x, y) != whole->Pixel(x, y) ? 1 : 0;
            }
        }
        return differ;
    }

    std::size_t BackdropCalls() { return offscreen->Renderer().BackdropCalls(); }

    Image* background = nullptr;
    Image* panel = nullptr;
    Image* cat = nullptr;
    Image* veil = nullptr;
    Text* label = nullptr;
};

TEST_F(SdlRendererTest, AnUnchangedFrameIsCopiedFromTheBackdropWithTheSamePixels) {
    runner.Step();
    EXPECT_EQ(BackdropCalls(), 0u);  // nothing to compare the first frame with
    runner.Step();
    // The second frame matches the first in all five calls, so the whole picture can come from the
    // backdrop.
    EXPECT_EQ(BackdropCalls(), 5u);
    runner.Step();
    EXPECT_EQ(BackdropCalls(), 5u);
    EXPECT_EQ(PixelsUnlikeAWholeDrawing(), 0);
}

// The frame after a change draws again only the changed call and the later
// ones that overlap it; the backdrop takes the calls after the change back in
// once they have stayed the same for a while, or at once when it is empty.
TEST_F(SdlRendererTest, AChangeDrawsAgainOnlyWhereItChangedAndTheBackdropUpToTheChangedCall) {
    struct Case {
        const char* change;
        std::function<void()> make;
        std::size_t kept;     // calls before the first changed one
        std::size_t redrawn;  // the changed one and those drawn over it
    };
    const std::vector<Case> cases{
        {"the top text's content", [&] { label->SetContent("Clear the rows!"); }, 4, 1},
        {"the veil's alpha", [&] { veil->SetColor(Color::Hex(0x00ff00, 0.25f)); }, 3, 1},
        {"the cat's place", [&] { cat->GetNode()->SetAnchoredPosition({-90, 150}); }, 2, 2},
        {"the cat turned grey", [&] { cat->SetGrey(true); }, 2, 2},
        {"the panel's size", [&] { panel->GetNode()->SetSize({720, 500}); }, 1, 3},
        {"the background's colour", [&] { background->SetColor(Color::Hex(0x3e6990)); }, 0, 5},
        {"the cat hidden", [&] { cat->SetEnabled(false); }, 2, 1},
        {"the cat shown again", [&] { cat->SetEnabled(true); }, 2, 2},
    };
    runner.Step();
    runner.Step();
    for (const Case& c : cases) {
        c.make();
        runner.Step();
        EXPECT_EQ(BackdropCalls(), c.kept) << c.change;
        EXPECT_EQ(offscreen->Renderer().RedrawnCalls(), c.redrawn) << c.change;
        EXPECT_EQ(PixelsUnlikeAWholeDrawing(), 0) << c.change;
        std::size_t all = 5u - (cat->IsActiveAndEnabled() ? 0 : 1);
        runner.Step();
        EXPECT_EQ(BackdropCalls(), c.kept == 0 ? all : c.kept) << c.change;
        EXPECT_EQ(offscreen->Renderer().RedrawnCalls(), 0u) << c.change;
        EXPECT_EQ(PixelsUnlikeAWholeDrawing(), 0) << c.change;
        runner.Run(SdlRenderer::BACKDROP_GROWS_AFTER);
        EXPECT_EQ(BackdropCalls(), all) << c.change;
        EXPECT_EQ(PixelsUnlikeAWholeDrawing(), 0) << c.change;
    }
}

std::array<Vertex, 6> Quad(float left, float top, float right, float bottom, Color color) {
    Vertex tl{{left, top}, {0, 0}, color};
    Vertex tr{{right, top}, {1, 0}, color};
    Vertex bl{{left, bottom}, {0, 1}, color};
    Vertex br{{right, bottom}, {1, 1}, color};
    return std::array<Vertex, 6>{bl, tl, tr, bl, tr, br};
}

TEST_F(SdlRendererTest, AClippedCallPaintsOnlyInsideItsClipAndTheNextOneIsWhole) {
    SdlRenderer& renderer = offscreen->Renderer();
    auto quad = Quad;
    // Twice, so that the second frame runs its calls from the backdrop.
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        renderer.BeginFrame(540, 960);
        renderer.SetClip(Rect{100, 200, 50, 40});
        renderer.DrawSprite({}, quad(0, 0, 540, 960, Color::Hex(0xff0000)));
        renderer.SetClip(std::nullopt);
        renderer.DrawSprite({}, quad(300, 600, 340, 640, Color::Hex(0x0000ff)));
        renderer.EndFrame();
        EXPECT_EQ(Red(offscreen->Pixel(100, 200)), 255u);
        EXPECT_EQ(Red(offscreen->Pixel(149, 239)), 255u);
        EXPECT_EQ(Red(offscreen->Pixel(150, 220)), 0u);
        EXPECT_EQ(Red(offscreen->Pixel(120, 240)), 0u);
        EXPECT_EQ(Red(offscreen->Pixel(99, 220)), 0u);
        EXPECT_EQ(Blue(offscreen->Pixel(320, 620)), 255u);
    }
}

// A square that changes under pictures overlapping it: fills and unscaled
// copies are drawn again clipped to the change, a scaled copy and turned
// triangles whole; the pixels are those of the frame drawn whole.
TEST_F(SdlRendererTest, PicturesOverAChangeShowThePixelsOfTheFrameDrawnWhole) {
    const SpriteRequest picture{.sprite = "Demo/cat", .width = 128, .height = 115};
    auto frame = [&](SdlRenderer& renderer, Color square) {
        renderer.BeginFrame(540, 960);
        renderer.DrawSprite({}, Quad(0, 0, 540, 960, Color::Hex(0x6d9dc5)));
        renderer.DrawSprite({}, Quad(100, 100, 180, 180, square));
        renderer.DrawSprite(picture, Quad(150.5f, 90.5f, 278.5f, 205.5f, Color::White()));
        std::array<Vertex, 6> half = Quad(60, 150, 130, 250, Color::Hex(0xffffff, 0.8f));
        for (Vertex& v : half) {
            v.uv.x /= 2;
        }
        renderer.DrawSprite(picture, half);
        std::array<Vertex, 6> turned = Quad(120, 40, 200, 120, Color::White());
        for (Vertex& v : turned) {
            v.position = {v.position.x + (v.position.y - 40) * 0.2f, v.position.y};
        }
        renderer.DrawSprite(picture, turned);
        renderer.DrawSprite({}, Quad(90, 140, 300, 150, Color::Hex(0x00ff00, 0.5f)));
        renderer.EndFrame();
    };
    SdlRenderer& renderer = offscreen->Renderer();
    for (Color square : {Color::Hex(0xff0000), Color::Hex(0xff0000), Color::Hex(0x0000ff),
                         Color::Hex(0xff0000, 0.5f)}) {
        frame(renderer, square);
        auto whole = SdlOffscreen::Open(540, 960);
        frame(whole->Renderer(), square);
        int differ = 0;
        for (int y = 0; y < 960; ++y) {
            for (int x = 0; x < 540; ++x) {
                differ += offscreen->Pixel(x, y) != whole->Pixel(x, y) ? 1 : 0;
            }
        }
        EXPECT_EQ(differ, 0);
    }
    EXPECT_EQ(renderer.RedrawnCalls(), 5u) << "the square and the pictures over it";
}

// A screen-wide call clipped to a small rectangle that moves is drawn again
// only around its clips, not over the whole screen.
TEST_F(SdlRendererTest, AMovedClipDrawsAgainOnlyAroundTheClips) {
    SdlRenderer& renderer = offscreen->Renderer();
    for (float left : {100.0f, 100.0f, 110.0f}) {
        renderer.BeginFrame(540, 960);
        renderer.DrawSprite({}, Quad(0, 0, 540, 960, Color::White()));
        renderer.SetClip(Rect{left, 200, 50, 40});
        renderer.DrawSprite({}, Quad(0, 0, 540, 960, Color::Hex(0xff0000)));
        renderer.SetClip(std::nullopt);
        renderer.DrawSprite({}, Quad(300, 600, 340, 640, Color::Hex(0x0000ff)));
        renderer.EndFrame();
    }
    EXPECT_EQ(renderer.RedrawnCalls(), 1u);
    EXPECT_EQ(Blue(offscreen->Pixel(105, 220)), 255u) << "the old clip's red is left on the screen";
    EXPECT_EQ(Blue(offscreen->Pixel(110, 220)), 0u);
    EXPECT_EQ(Blue(offscreen->Pixel(155, 220)), 0u);
    EXPECT_EQ(Red(offscreen->Pixel(320, 620)), 0u);
    EXPECT_EQ(Red(offscreen->Pixel(400, 100)), 255u);
}

// Demo/cat (200 x 180) drawn on a plain background, as the renderer draws
// it and as SDL's software renderer copies its 128-pixel raster scaled.
class SpriteSizeTest : public SdlFixture {
protected:
    static constexpr Color BACKGROUND = Color::Hex(0x3e6990);
    inline static const SpriteRequest CAT{.sprite = "Demo/cat", .width = 128, .height = 115};

    void DrawFrame(const SDL_FRect& cat, std::optional<Rect> clip = std::nullopt,
                   Color tint = Color::White()) {
        SdlRenderer& renderer = offscreen->Renderer();
        renderer.BeginFrame(540, 960);
        renderer.DrawSprite({}, Quad(0, 0, 540, 960, BACKGROUND));
        renderer.SetClip(clip);
        renderer.DrawSprite(CAT, Quad(cat.x, cat.y, cat.x + cat.w, cat.y + cat.h, tint));
        renderer.EndFrame();
    }

    // The most any channel of any pixel differs from the raster copied scaled
    // to `cat` and tinted by `tint` as it is blended (only inside `clip`, and
    // the background outside it).
    int MostUnlikeAScaledCopy(const SDL_FRect& cat, std::optional<SDL_Rect> clip = std::nullopt,
                              Color tint = Color::White()) {
        auto info = Sprites::Info(CAT.sprite);
        const std::string& bytes = info->asset->Bytes();
        SDL_RWops* file = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        SDL_Surface* svg = IMG_LoadSizedSVG_RW(file, 128, 115);
        SDL_RWclose(file);
        SDL_Surface* raster = SDL_ConvertSurfaceFormat(svg, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(svg);
        SDL_Surface* screen =
            SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(screen);
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, raster);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        auto channel = [](float v) { return static_cast<Uint8>(v * 255 + 0.5f); };
        SDL_SetTextureColorMod(texture, channel(tint.r), channel(tint.g), channel(tint.b));
        SDL_SetTextureAlphaMod(texture, channel(tint.a));
        SDL_SetRenderDrawColor(renderer, 0x3e, 0x69, 0x90, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopyF(renderer, texture, nullptr, &cat);
        SDL_RenderPresent(renderer);
        std::uint32_t background = 0xff3e6990;
        int most = 0;
        for (int y = 0; y < 960; ++y) {
            for (int x = 0; x < 540; ++x) {
                SDL_Point at{x, y};
                std::uint32_t want = static_cast<std::uint32_t*>(screen->pixels)[y * 540 + x];
                if (clip && !SDL_PointInRect(&at, &*clip)) {
                    want = background;
                }
                std::uint32_t got = offscreen->Pixel(x, y);
                for (int shift : {0, 8, 16}) {
                    most = std::max(most, std::abs(static_cast<int>((want >> shift) & 0xff) -
                                                   static_cast<int>((got >> shift) & 0xff)));
                }
            }
        }
        SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(screen);
        SDL_FreeSurface(raster);
        return most;
    }
};

// A sprite drawn at another size than its raster's is copied from a texture
// of that size, made once, with the pixels of the scaled copy: first drawn,
// drawn again from the kept frame, and drawn at a new size.
TEST_F(SpriteSizeTest, ASpriteDrawnAtAnotherSizeThanItsRasterShowsTheScaledCopysPixels) {
    struct Case {
        const char* size;
        SDL_FRect cat;
    };
    const std::vector<Case> cases{
        {"its raster's", {40, 50, 128, 115}},
        {"smaller, at a fraction of a pixel", {10.4f, 20.7f, 100.3f, 90.6f}},
        {"larger and flatter", {50, 300, 300, 180}},
        {"a pixel wide", {200, 600, 1, 30}},
    };
    for (const Case& c : cases) {
        DrawFrame(c.cat);
        EXPECT_LE(MostUnlikeAScaledCopy(c.cat), 1) << c.size;
        DrawFrame(c.cat);
        EXPECT_LE(MostUnlikeAScaledCopy(c.cat), 1) << c.size << ", drawn again";
    }
    // Clipped, the copy shows what it shows unclipped inside the clip.
    SDL_FRect cat{100.5f, 100.5f, 200, 150};
    DrawFrame(cat, Rect{150, 120, 60, 200});
    EXPECT_LE(MostUnlikeAScaledCopy(cat, SDL_Rect{150, 120, 60, 200}), 1);
}

// Textures at drawn sizes go once their size is not drawn: a scale tween
// leaves none behind for the sizes it passed, and the raster stays.
TEST_F(SpriteSizeTest, ATextureAtADrawnSizeGoesWhenThatSizeIsNoLongerDrawn) {
    SdlRenderer& renderer = offscreen->Renderer();
    DrawFrame({40, 50, 128, 115});
    std::size_t held = renderer.CachedTextures();  // the raster
    for (int frame = 0; frame < 20; ++frame) {
        SDL_FRect cat{40, 50, 100.0f + 5 * static_cast<float>(frame), 90};
        DrawFrame(cat);
        EXPECT_EQ(renderer.CachedTextures(), held + 1) << "frame " << frame;
        EXPECT_LE(MostUnlikeAScaledCopy(cat), 1) << "frame " << frame;
    }
    DrawFrame({40, 50, 128, 115});
    EXPECT_EQ(renderer.CachedTextures(), held);
}

// A tinted or faded copy is blended from the texture tinted and faded once,
// which rounds a little differently from SDL tinting it as it blends.
TEST_F(SpriteSizeTest, ATintedOrFadedCopyShowsThePixelsOfOneTintedAsItIsBlended) {
    struct Case {
        const char* look;
        SDL_FRect cat;
        Color tint;
    };
    const std::vector<Case> cases{
        {"tinted", {40, 50, 128, 115}, Color::Hex(0xd05a4e)},
        {"faded", {40, 50, 128, 115}, Color::Hex(0xffffff, 0.45f)},
        {"tinted and faded", {40, 50, 128, 115}, Color::Hex(0xd05a4e, 0.8f)},
        {"tinted and faded, at another size",
         {10.4f, 20.7f, 100.3f, 90.6f},
         Color::Hex(0x8c3b0f, 0.3f)},
    };
    for (const Case& c : cases) {
        DrawFrame(c.cat, std::nullopt, c.tint);
        EXPECT_LE(MostUnlikeAScaledCopy(c.cat, std::nullopt, c.tint), 2) << c.look;
    }
    // Clipped, and drawn again unclipped, it shows the same.
    SDL_FRect cat{100.5f, 100.5f, 200, 150};
    Color tint = Color::Hex(0xd05a4e, 0.6f);
    DrawFrame(cat, Rect{150, 120, 60, 200}, tint);
    EXPECT_LE(MostUnlikeAScaledCopy(cat, SDL_Rect{150, 120, 60, 200}, tint), 2);
    DrawFrame(cat, std::nullopt, tint);
    DrawFrame(cat, std::nullopt, tint);
    EXPECT_LE(MostUnlikeAScaledCopy(cat, std::nullopt, tint), 2);
}

// One copy for each colour a texture is drawn in, kept while the texture is,
// and gone with it: a copy at a drawn size goes with that size.
TEST_F(SpriteSizeTest, ATintedCopyIsMadeOnceForEachColourAndGoesWithItsTexture) {
    SdlRenderer& renderer = offscreen->Renderer();
    const SDL_FRect atRaster{40, 50, 128, 115};
    const Color low = Color::Hex(0xd05a4e, 0.35f);
    const Color high = Color::Hex(0xd05a4e, 0.8f);
    DrawFrame(atRaster);
    std::size_t held = renderer.CachedTextures();  // the raster
    struct Step {
        SDL_FRect cat;
        Color tint;
        std::size_t copies;
    };
    const std::vector<Step> steps{
        {atRaster, low, 1},           // made
        {atRaster, high, 2},          // made
        {atRaster, low, 2},           // kept
        {atRaster, high, 2},          // kept
        {{40, 50, 40, 36}, low, 3},   // a copy at that size, too small to keep tinted
        {{40, 50, 100, 90}, low, 4},  // a copy at that size, and it tinted
        {atRaster, low, 2},           // both gone
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        DrawFrame(steps[i].cat, std::nullopt, steps[i].tint);
        EXPECT_EQ(renderer.CachedTextures(), held + steps[i].copies) << "step " << i;
        EXPECT_LE(MostUnlikeAScaledCopy(steps[i].cat, std::nullopt, steps[i].tint), 2)
            << "step " << i;
    }
}

// A picture of a screen's size faded to three alphas keeps the copies of the
// last two; one larger than two screens is faded as it is blended.
TEST_F(SdlRendererTest, TintedCopiesHoldAtMostTwoScreensOfPixels) {
    SdlRenderer& renderer = offscreen->Renderer();
    // Opaque, of one grey.
    auto picture = [](int width, int height) {
        std::vector<std::uint8_t> rgba(std::size_t(width) * height * 4, 200);
        for (std::size_t alpha = 3; alpha < rgba.size(); alpha += 4) {
            rgba[alpha] = 255;
        }
        return Texture::FromPixels(width, height, std::move(rgba));
    };
    auto frame = [&](const Texture& texture, float alpha) {
        renderer.BeginFrame(540, 960);
        renderer.DrawSprite({}, Quad(0, 0, 540, 960, Color::Hex(0x3e6990)));
        renderer.DrawTexture(
            texture, Quad(0, 0, static_cast<float>(texture.Width()),
                          static_cast<float>(texture.Height()), Color::Hex(0xffffff, alpha)));
        renderer.EndFrame();
    };
    std::shared_ptr<Texture> screen = picture(540, 960);
    frame(*screen, 1);
    std::size_t held = renderer.CachedTextures();
    frame(*screen, 0.2f);
    EXPECT_EQ(renderer.CachedTextures(), held + 1);
    frame(*screen, 0.4f);
    EXPECT_EQ(renderer.CachedTextures(), held + 2);
    frame(*screen, 0.6f);
    EXPECT_EQ(renderer.CachedTextures(), held + 2);
    std::shared_ptr<Texture> large = picture(1100, 1000);
    frame(*large, 1);
    held = renderer.CachedTextures();
    frame(*large, 0.5f);
    EXPECT_EQ(renderer.CachedTextures(), held);
    EXPECT_NEAR(Red(offscreen->Pixel(270, 480)), (200 + 0x3e) / 2.0, 1.5);
}

TEST_F(SdlRendererTest, ANewScreenSizeStartsTheBackdropAgain) {
    SdlRenderer& renderer = offscreen->Renderer();
    // The vertices may stay zero, because only the equality of calls between frames matters here,
    // not what they draw.
    std::array<Vertex, 6> quad{};
    auto frame = [&](int width, int height) {
        renderer.BeginFrame(width, height);
        renderer.DrawSprite({}, quad);
        renderer.EndFrame();
    };
    frame(540, 960);
    frame(540, 960);
    EXPECT_EQ(renderer.BackdropCalls(), 1u);
    frame(270, 480);
    // The call is the same as before, so only the new size can have emptied the backdrop; the next
    // frame of that size reuses it again.
    EXPECT_EQ(renderer.BackdropCalls(), 0u);
    frame(270, 480);
    EXPECT_EQ(renderer.BackdropCalls(), 1u);
}

}  // namespace
}  // namespace tabby
