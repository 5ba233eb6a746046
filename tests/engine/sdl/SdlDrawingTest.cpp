/*
 * Tests drawing at two levels. The image tests build a small scene, draw it with one runner step
 * and read single pixels back from the offscreen screen. The font and text tests skip the scene
 * and call SdlFonts and SdlText directly, looking at the chosen faces and at the size of the
 * rendered surface.
 */
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <string>
#include <vector>

#include "SdlFixture.h"
#include "engine/draw/Texture.h"
#include "engine/sdl/SdlFonts.h"
#include "engine/sdl/SdlText.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

namespace tabby {
namespace {

class SdlDrawingTest : public SdlFixture {
protected:
    // An image of `color` centred at `center` (canvas units from the centre).
    Image* Square(Node* parent, Vec2 center, Vec2 size, Color color) {
        Node* node = parent->AddChild("square");
        node->SetSize(size);
        node->SetAnchoredPosition(center);
        auto* image = node->AddComponent<Image>();
        image->SetColor(color);
        return image;
    }
    // The window pixel of a canvas point given from the canvas centre (540 x 960 window: half
    // scale).
    std::uint32_t PixelAt(Vec2 fromCenter) const {
        // Canvas y runs up while pixel y runs down, hence the minus. The point {-300, 400} becomes
        // x = 270 - 150 = 120 and y = 480 - 200 = 280.
        return offscreen->Pixel(static_cast<int>(270 + fromCenter.x / 2),
                                static_cast<int>(480 - fromCenter.y / 2));
    }
};

TEST_F(SdlDrawingTest, ImagesLandWhereTheSceneSaysWithTheirColourGreyAndAlpha) {
    Node* canvas = Canvas();
    Square(canvas, {-300, 400}, {200, 200}, Color::Hex(0xff0000));
    Square(canvas, {300, 400}, {200, 200}, Color::Hex(0x00ff00, 0.5f));
    Node* rotated = Square(canvas, {0, -400}, {200, 200}, Color::Hex(0x0000ff))->GetNode();
    rotated->SetLocalRotation(45);
    Node* grey = canvas->AddChild("grey");
    grey->SetSize({200, 180});
    grey->SetAnchoredPosition({0, 0});
    auto* cat = grey->AddComponent<Image>();
    cat->SetSprite("Demo/cat");
    cat->SetGrey(true);
    runner.Step();

    EXPECT_EQ(PixelAt({-300, 400}) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(PixelAt({-300, 520}) & 0xFFFFFF, 0x000000u);  // just above it: the cleared screen
    EXPECT_NEAR(Green(PixelAt({300, 400})), 128, 2);        // half alpha over black
    // A square turned by 45 degrees reaches further along the diagonal's axis.
    EXPECT_EQ(Blue(PixelAt({0, -400 + 130})), 255u);
    // The turned square's corners reach about 141 units from its centre, so 130 straight up is
    // inside. The point 95 across and 95 up lies outside because 95 + 95 exceeds 141, though it
    // would be inside an unturned square, which reaches 100 each way.
    EXPECT_EQ(Blue(PixelAt({95, -400 + 95})), 0u);
    std::uint32_t fur = PixelAt({0, -20});
    // The cleared screen has equal channels too, so the fur must first prove brighter than black
    // before equality can show that grey works.
    EXPECT_GT(Red(fur), 40u);
    EXPECT_EQ(Red(fur), Green(fur));
    EXPECT_EQ(Green(fur), Blue(fur));
}

TEST_F(SdlDrawingTest, RawImagesDrawPixelsAndDecodedPicturesAndSkipBrokenOnes) {
    SDL_Surface* red = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(red, nullptr, SDL_MapRGBA(red->format, 255, 0, 0, 255));
    // The memory stream can't grow, so the buffer starts larger than a 4 x 4 picture needs and is
    // cut to the written length afterwards.
    std::string png(4096, '\0');
    SDL_RWops* out = SDL_RWFromMem(png.data(), static_cast<int>(png.size()));
    // The last argument 0 keeps the stream open, since its position is read below to learn the
    // length of the PNG.
    ASSERT_EQ(IMG_SavePNG_RW(red, out, 0), 0);
    png.resize(static_cast<size_t>(SDL_RWtell(out)));
    SDL_RWclose(out);
    SDL_FreeSurface(red);

    Node* canvas = Canvas();
    auto place = [&](Vec2 center, std::shared_ptr<Texture> texture) {
        Node* node = canvas->AddChild("picture");
        node->SetSize({200, 200});
        node->SetAnchoredPosition(center);
        node->AddComponent<RawImage>()->SetTexture(std::move(texture));
    };
    place({-300, 0}, Texture::FromEncoded(png));
    // Undecodable bytes must leave the cleared screen showing and not disturb the pictures on
    // either side.
    place({0, 0}, Texture::FromEncoded("not a picture"));
    place({300, 0},
          Texture::FromPixels(2, 1, {0, 0, 255, 255, 0, 255, 0, 255}, Texture::Filter::Sharp));
    runner.Step();

    EXPECT_EQ(PixelAt({-300, 0}) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(PixelAt({0, 0}) & 0xFFFFFF, 0x000000u);
    // Sharp: the two texels meet without a blend.
    EXPECT_EQ(PixelAt({300 - 4, 0}) & 0xFFFFFF, 0x0000FFu);
    // The picture is 100 pixels wide with its seam at x = 420. The two samples sit at 418 and 422,
    // where a smooth filter would already mix blue and green.
    EXPECT_EQ(PixelAt({300 + 4, 0}) & 0xFFFFFF, 0x00FF00u);
}

TEST_F(SdlDrawingTest, EveryLanguagesGlyphsAreFoundInTheFontChain) {
    struct Case {
        const char* language;
        const char* sample;
    };
    const std::vector<Case> cases{
        {"en", "Slide the cats!"},       {"ru", "Двигай котиков"},
        {"vi", "Trượt mèo, xoá hàng"},   {"zh-cn", "滑动猫咪，消除整行"},
        {"zh-tw", "滑動貓咪，消除整行"}, {"ja", "ネコをスライドして消そう"},
        {"ko", "고양이를 밀어서"},       {"th", "เลื่อนแมวเพื่อเคลียร์แถว"},
    };
    SdlFonts fonts;
    for (const Case& c : cases) {
        const auto& chain = fonts.Chain(c.language);
        ASSERT_FALSE(chain.empty()) << c.language;
        std::u32string codePoints;
        std::string sample = c.sample;
        for (size_t i = 0; i < sample.size();) {
            unsigned char lead = static_cast<unsigned char>(sample[i]);
            // Decodes UTF-8 by hand, and expects well-formed text. The lead byte gives the length,
            // and 0x7F >> length keeps its payload bits. For 猫, the bytes E7 8C AB give length 3
            // and 0xE7 & 0x0F = 7; adding six bits from each following byte makes 0x1CC and then
            // 0x732B.
            int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
            for (int k = 1; k < length; ++k) {
                cp = (cp << 6) |
                     (static_cast<unsigned char>(sample[i + static_cast<size_t>(k)]) & 0x3F);
            }
            codePoints += cp;
            i += static_cast<size_t>(length);
        }
        for (char32_t cp : codePoints) {
            // FaceFor answers with an index into the chain, not a font. Asking that very face for
            // the glyph catches a choice that can't draw the character.
            size_t face = fonts.FaceFor(chain, cp, 32);
            EXPECT_NE(TTF_GlyphIsProvided32(fonts.Font(chain[face], 32), cp), 0)
                << c.language << " U+" << std::hex << static_cast<unsigned>(cp);
        }
    }
    // The game's own codes choose the same faces as the language tags.
    for (auto [code, tag] :
         {std::pair{"jp", "ja"}, {"kr", "ko"}, {"zht", "zh-tw"}, {"zh", "zh-cn"}, {"th", "th"}}) {
        EXPECT_EQ(fonts.Chain(code).front(), fonts.Chain(tag).front()) << code;
    }
    // Without this, a chain that ignored its language would pass the comparisons above.
    EXPECT_NE(fonts.Chain("th").front(), fonts.Chain("en").front());
}

TEST_F(SdlDrawingTest, TextWrapsAtTheBoxAndOverflowsItWhenNotWrapping) {
    SdlFonts fonts;
    TextRequest request{.content = "one two three four five six seven eight",
                        .fontSize = 40,
                        .boxWidth = 200,
                        .boxHeight = 50,
                        .alignment = TextAnchor::MiddleCenter};
    SDL_Rect box{};
    SDL_Surface* wrapped = SdlText::Render(fonts, request, box);
    ASSERT_NE(wrapped, nullptr);
    EXPECT_EQ(wrapped->w, 200);
    EXPECT_GT(wrapped->h, 150);  // several lines, centred on the box
    // Render also reports where the layout box lies within the surface. Centred text taller than
    // the 50-unit box sticks out above it, so the box starts below the surface's top.
    EXPECT_GT(box.y, 0);
    // The caller owns each surface that Render returns.
    SDL_FreeSurface(wrapped);

    request.wrap = false;
    SDL_Surface* overflowing = SdlText::Render(fonts, request, box);
    ASSERT_NE(overflowing, nullptr);
    EXPECT_GT(overflowing->w, 400);
    // A single line fits the box height, so the surface stays at 50 and grows only sideways.
    EXPECT_EQ(overflowing->h, 50);
    EXPECT_GT(box.x, 0);
    SDL_FreeSurface(overflowing);

    // Bigger <size> runs make a taller line.
    request.content = "a<size=80>b</size>";
    // The box is only 10 high so that the height of the line, not of the box, decides the
    // surface's height in both renderings.
    SDL_Surface* plain = SdlText::Render(
        fonts, {.content = "ab", .fontSize = 40, .boxWidth = 200, .boxHeight = 10}, box);
    SDL_Surface* sized = SdlText::Render(
        fonts, {.content = "a<size=80>b</size>", .fontSize = 40, .boxWidth = 200, .boxHeight = 10},
        box);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(sized, nullptr);
    // Doubling the font size from 40 to 80 should nearly double the line; half as much again
    // leaves room for font metrics.
    EXPECT_GT(sized->h, plain->h * 3 / 2);
    SDL_FreeSurface(plain);
    SDL_FreeSurface(sized);
}

}  // namespace
}  // namespace tabby
