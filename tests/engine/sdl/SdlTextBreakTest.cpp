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
        // A long second part: lines spread evenly cannot end on the phrases' edges.
        bool same = Pixels(fonts, c.phrase + " " + c.phrase + c.phrase, width) ==
                    Pixels(fonts, c.phrase + "\n" + c.phrase + c.phrase, width);
        EXPECT_EQ(same, c.wholePhrases) << c.language;
    }
    Text::SetLanguage("en");
}

// The widths of the lines of ink, top to bottom.
std::vector<int> LineWidths(const std::vector<std::uint32_t>& pixels, int width) {
    std::vector<int> widths;
    bool inLine = false;
    for (size_t y = 0; y * static_cast<size_t>(width) < pixels.size(); ++y) {
        int left = width, right = -1;
        for (int x = 0; x < width; ++x) {
            if ((pixels[y * static_cast<size_t>(width) + static_cast<size_t>(x)] >> 24) > 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        if (right < 0) {
            inLine = false;
            continue;
        }
        if (!inLine) {
            widths.push_back(0);
            inLine = true;
        }
        widths.back() = std::max(widths.back(), right - left + 1);
    }
    return widths;
}

// A paragraph that needs two lines spreads its words over both, so that no word
// is left alone on the second; one that fits stays on one line, and a new line
// the text asks for stays where it is.
TEST(SdlTextBreakTest, WrappedLinesShareTheWordsEvenly) {
    auto sdl = SdlSystem::Open(SdlSystem::Use::Offscreen);
    SdlFonts fonts;
    Text::SetLanguage("en");
    const std::string sentence = "Your round is saved after every move.";
    constexpr int WIDE = 2000;
    std::vector<int> one = LineWidths(Pixels(fonts, sentence, WIDE), WIDE);
    ASSERT_EQ(one.size(), 1u);
    // Just too narrow for the sentence: the old way left "move." alone.
    int width = one[0] - 10;
    std::vector<int> two = LineWidths(Pixels(fonts, sentence, width), width);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_GT(two[1] * 10, two[0] * 6) << "the second line holds more than a word";
    EXPECT_GT(two[0] * 10, two[1] * 6);

    std::vector<int> asked = LineWidths(Pixels(fonts, sentence + "\nOk", WIDE), WIDE);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], one[0]);
}

}  // namespace
}  // namespace tabby
