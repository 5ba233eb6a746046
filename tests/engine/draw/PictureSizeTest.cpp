#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/draw/PictureSize.h"

namespace tabby {
namespace {

std::string Png(unsigned width, unsigned height) {
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (unsigned value : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            png += static_cast<char>((value >> shift) & 0xFF);
        }
    }
    return png + std::string("\x08\x06\0\0\0", 5);
}

// Start of image, an application segment, then a baseline or progressive frame header.
std::string Jpeg(char frame, unsigned width, unsigned height) {
    std::string jpeg("\xFF\xD8\xFF\xE0\x00\x06JF\xFF\xFF", 10);
    jpeg += std::string("\xFF", 1) + frame + std::string("\x00\x11\x08", 3);
    jpeg += static_cast<char>(height >> 8);
    jpeg += static_cast<char>(height & 0xFF);
    jpeg += static_cast<char>(width >> 8);
    jpeg += static_cast<char>(width & 0xFF);
    return jpeg + std::string("\x03\x01\x22\x00", 4);
}

TEST(PictureSizeTest, TheHeaderGivesTheSize) {
    struct Case {
        std::string bytes;
        int width, height;
    };
    const Case cases[] = {
        {Png(1, 1), 1, 1},
        {Png(30000, 30000), 30000, 30000},
        {Jpeg('\xC0', 640, 480), 640, 480},
        {Jpeg('\xC2', 65535, 3), 65535, 3},
    };
    for (const Case& c : cases) {
        std::optional<PictureSize> size = PictureSize::Read(c.bytes);
        ASSERT_TRUE(size.has_value());
        EXPECT_EQ(size->width, c.width);
        EXPECT_EQ(size->height, c.height);
    }
}

TEST(PictureSizeTest, OtherBytesAndHeadersCutShortGiveNone) {
    const std::string cases[] = {
        "",
        "GIF89a....................",
        Png(5, 5).substr(0, 20),
        Png(0x80000000u, 1),
        Jpeg('\xC0', 640, 480).substr(0, 18),
        // The picture data begins before any frame header.
        std::string("\xFF\xD8\xFF\xDA\x00\x02", 6),
        // A segment length that points past the end.
        std::string("\xFF\xD8\xFF\xE0\xFF\xF0", 6),
        std::string("\xFF\xD8\x12\x34\x56\x78", 6),
    };
    for (const std::string& bytes : cases) {
        EXPECT_FALSE(PictureSize::Read(bytes).has_value()) << bytes.size();
    }
}

}  // namespace
}  // namespace tabby
