#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/sdl/SdlFonts.h"
#include "engine/sdl/SdlSystem.h"
#include "engine/sdl/SdlText.h"
#include "engine/ui/Text.h"

namespace tabby {
namespace {

// The pixels of a text laid out in a box `width` wide.
std::vector<std::uint32_t> Pixels(SdlFonts& fonts, const std::string& content, int width) {
    TextRequest request{.content = content,
                        .fontSize = 40,
                        .boxWidth = width,
                        .boxHeight = 400,
                        .color = Color::Black()};
    SDL_Rect box{};
    SDL_Surface* surface = SdlText::Render(fonts, request, box);
    EXPECT_NE(surface, nullptr);
    std::vector<std::uint32_t> pixels;
    if (surface == nullptr) {
        return pixels;
    }
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch);
        pixels.insert(pixels.end(), row, row + surface->w);
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return pixels;
}

// Thai is written without spaces between its words, and a word must not be cut:
// a line breaks at the spaces between phrases. Chinese may break anywhere.
TEST(SdlTextBreakTest, ThaiBreaksBetweenPhrasesAndChineseAnywhere) {
    auto sdl = SdlSystem::Open(SdlSystem::Use::Offscreen);
    SdlFonts fonts;
    struct Case {
        const char* language;
        std::string phrase;
        bool wholePhrases;
    };
    const std::vector<Case> cases{
        {"th", "แมวกินอาหาร", true},
        {"zh", "猫咪吃饭了", false},
    };
    for (const Case& c : cases) {
        Text::SetLanguage(c.language);
        // A box that holds one phrase and a little of the next.
        constexpr int WIDE = 2000;
        std::vector<std::uint32_t> one = Pixels(fonts, c.phrase, WIDE);
        int inkRight = 0;
        for (size_t i = 0; i < one.size(); ++i) {
            if ((one[i] >> 24) != 0) {
                inkRight = std::max(inkRight, static_cast<int>(i % WIDE));
            }
        }
        ASSERT_GT(inkRight, 0) << c.language;
        int width = inkRight + 60;
        bool same = Pixels(fonts, c.phrase + " " + c.phrase, width) ==
                    Pixels(fonts, c.phrase + "\n" + c.phrase, width);
        EXPECT_EQ(same, c.wholePhrases) << c.language;
    }
    Text::SetLanguage("en");
}

}  // namespace
}  // namespace tabby
