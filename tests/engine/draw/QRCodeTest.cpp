/*
 * Checks QR symbols built from text: how large a symbol comes out, which modules are dark, and how
 * it is painted into a texture. QRCode::Encode yields an optional, so a test asserts that it has a
 * value before reading modules or pixels. The picture test compares the texture with IsDark, while
 * the finder test checks IsDark itself against the fixed corner shapes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/draw/QRCode.h"
#include "engine/draw/Texture.h"

namespace tabby {
namespace {

constexpr int QUIET_PIXELS = QRCode::QUIET_ZONE * QRCode::PIXELS_PER_MODULE;

std::string Repeat(const std::string& part, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += part;
    }
    return text;
}

// A symbol of version v is 17 + 4v modules wide, so versions 1, 2, 3 and 40 give 21, 25, 29 and
// 177. Length counts in UTF-8 bytes, not characters: 猫 takes three, so six of them make 18 and no
// longer fit version 1.
TEST(QRCodeTest, TheSymbolIsTheSmallestThatHoldsTheTextsBytesAtLevelL) {
    struct Case {
        const char* name;
        std::string text;
        int modules;
    };
    // Level L in 8-bit mode holds 17 bytes in version 1, 32 in version 2, 53 in
    // version 3 and 2953 in version 40.
    const Case cases[] = {
        {"a short link", "HELLO", 21},
        {"version 1 full", Repeat("a", 17), 21},
        {"one byte more", Repeat("a", 18), 25},
        {"version 2 full", Repeat("a", 32), 25},
        {"version 3", Repeat("a", 33), 29},
        {"five cats fill 15 bytes", Repeat("猫", 5), 21},
        {"six cats take 18 bytes", Repeat("猫", 6), 25},
        {"the largest", Repeat("a", 2953), 177},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<QRCode> code = QRCode::Encode(c.text);
        ASSERT_TRUE(code.has_value());
        EXPECT_EQ(code->Modules(), c.modules);
        // The quiet zone adds four modules on either side, at 20 pixels a module: 21 modules give
        // (21 + 8) * 20 = 580 pixels.
        EXPECT_EQ(code->PixelSize(), (c.modules + 8) * 20);
    }
}

TEST(QRCodeTest, TextsNoSymbolCanHoldGiveNone) {
    EXPECT_FALSE(QRCode::Encode("").has_value());
    // One byte past what version 40 holds at this level.
    EXPECT_FALSE(QRCode::Encode(Repeat("a", 2954)).has_value());
}

TEST(QRCodeTest, ThePictureIsBlackModulesOnWhiteInsideAWhiteQuietZone) {
    std::optional<QRCode> code = QRCode::Encode("https://example.com/cats");
    ASSERT_TRUE(code.has_value());
    std::shared_ptr<Texture> texture = code->ToTexture();
    int size = code->PixelSize();
    ASSERT_EQ(texture->Width(), size);
    ASSERT_EQ(texture->Height(), size);
    EXPECT_EQ(texture->GetFilter(), Texture::Filter::Sharp);
    const std::vector<std::uint8_t>& rgba = texture->Pixels();
    // Copies the four RGBA bytes at column x of row y, with row 0 stored first. In this 660-pixel
    // picture, pixel(80, 80) starts at byte (80 * 660 + 80) * 4 = 211520.
    auto pixel = [&](int x, int y) {
        size_t at =
            (static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4;
        return std::vector<std::uint8_t>(rgba.begin() + static_cast<std::ptrdiff_t>(at),
                                         rgba.begin() + static_cast<std::ptrdiff_t>(at + 4));
    };
    const std::vector<std::uint8_t> black{0, 0, 0, 0xFF};
    const std::vector<std::uint8_t> white{0xFF, 0xFF, 0xFF, 0xFF};

    // Counted first and compared once, so a broken border gives one failure instead of thousands.
    int quietWhite = 0;
    int quietPixels = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            bool inQuietZone = x < QUIET_PIXELS || y < QUIET_PIXELS || x >= size - QUIET_PIXELS ||
                               y >= size - QUIET_PIXELS;
            if (inQuietZone) {
                ++quietPixels;
                quietWhite += pixel(x, y) == white ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(quietWhite, quietPixels);

    // Each module is a 20-pixel square in the colour the symbol gives it.
    for (int my = 0; my < code->Modules(); ++my) {
        for (int mx = 0; mx < code->Modules(); ++mx) {
            const std::vector<std::uint8_t>& expected = code->IsDark(mx, my) ? black : white;
            int left = QUIET_PIXELS + mx * 20;
            int top = QUIET_PIXELS + my * 20;
            ASSERT_EQ(pixel(left, top), expected) << mx << "," << my;
            // The opposite corner of the square: module 0 covers pixels 80 to 99 on each axis, so
            // a wrong offset or scale shows at one end or the other.
            ASSERT_EQ(pixel(left + 19, top + 19), expected) << mx << "," << my;
        }
    }
}

TEST(QRCodeTest, TheThreeFinderPatternsStandInTheirCorners) {
    std::optional<QRCode> code = QRCode::Encode("HELLO");
    ASSERT_TRUE(code.has_value());
    int last = code->Modules() - 1;
    // Each finder is a dark 7 x 7 ring, a light ring and a dark 3 x 3 centre,
    // with a light separator outside it.
    struct Corner {
        const char* name;
        int x;
        int y;
    };
    // With 21 modules last is 20, so the right and bottom patterns begin at 14. The bottom right
    // corner of a symbol holds no finder.
    const Corner corners[] = {
        {"top left", 0, 0}, {"top right", last - 6, 0}, {"bottom left", 0, last - 6}};
    for (const Corner& c : corners) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 7; ++i) {
            EXPECT_TRUE(code->IsDark(c.x + i, c.y));
            EXPECT_TRUE(code->IsDark(c.x + i, c.y + 6));
            EXPECT_TRUE(code->IsDark(c.x, c.y + i));
            EXPECT_TRUE(code->IsDark(c.x + 6, c.y + i));
        }
        EXPECT_FALSE(code->IsDark(c.x + 1, c.y + 1));
        EXPECT_FALSE(code->IsDark(c.x + 5, c.y + 5));
        EXPECT_TRUE(code->IsDark(c.x + 3, c.y + 3));
    }
    EXPECT_FALSE(code->IsDark(7, 7));
    // Coordinates outside the symbol read as light instead of failing.
    EXPECT_FALSE(code->IsDark(-1, 0));
    EXPECT_FALSE(code->IsDark(0, last + 1));
}

}  // namespace
}  // namespace tabby
