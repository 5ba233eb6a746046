/*
 * Writes a window's position and size to a file in the data directory and checks that it reads
 * back unchanged, while a malformed, out-of-range or absent file gives no place.
 */
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/base/Paths.h"
#include "engine/sdl/WindowPlace.h"

namespace tabby {
namespace {

std::filesystem::path Holding(const std::string& text) {
    std::filesystem::path file = Paths::DataDir() / "window";
    std::ofstream(file, std::ios::trunc) << text;
    return file;
}

TEST(WindowPlaceTest, APlaceIsReadBackAsWritten) {
    std::filesystem::path file = Paths::DataDir() / "window";
    ASSERT_TRUE((WindowPlace{-40, 25, 600, 900}.Write(file)));
    std::optional<WindowPlace> place = WindowPlace::Read(file, 270, 360);
    ASSERT_TRUE(place.has_value());
    EXPECT_EQ(place->x, -40);
    EXPECT_EQ(place->y, 25);
    EXPECT_EQ(place->width, 600);
    EXPECT_EQ(place->height, 900);
}

TEST(WindowPlaceTest, AFileThatHoldsNoSanePlaceIsNoPlace) {
    // Among these, "10 20 100 900" has width 100 against the 270 passed to Read, and "10 20 600
    // 200" has height 200 against 360. 99999999999 does not even fit in 32 bits.
    for (const char* text :
         {"", "10 20 600", "10 20 600 900 7", "10 20 600 nine", "10 20 100 900", "10 20 600 200",
          "10 20 600 900000", "999999999 20 600 900", "10 20 99999999999 900", "1.5 20 600 900"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(WindowPlace::Read(Holding(text), 270, 360).has_value());
    }
    EXPECT_FALSE(WindowPlace::Read(Paths::DataDir() / "none", 270, 360).has_value());
}

}  // namespace
}  // namespace tabby
