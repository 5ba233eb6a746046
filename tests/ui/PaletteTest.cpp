/*
 * Works out how far each text colour stands from what lies behind it and demands a contrast of at
 * least 4.5. Colours go through Luminance into Contrast. A half-transparent backdrop is first
 * flattened with Over, because Luminance reads only red, green and blue and would ignore an alpha.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ui/widgets/Palette.h"

namespace tabby {
namespace {

// Relative luminance of an opaque colour, as contrast guidelines define it.
double Luminance(Color c) {
    auto linear = [](float channel) {
        double v = channel;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

// The lighter colour always goes on top, so the order of the arguments does not matter. Equal
// colours give 1, and white on black gives (1 + 0.05) / (0 + 0.05) = 21.
double Contrast(Color a, Color b) {
    double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// `top` laid over `bottom` with the given opacity.
Color Over(Color top, float opacity, Color bottom) {
    auto mix = [opacity](float a, float b) { return a * opacity + b * (1 - opacity); };
    return {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), 1};
}

TEST(PaletteTest, EveryTextColourReadsAgainstWhatIsBehindIt) {
    // The level bar's track sprite: the level outline's brown at 60% over the background.
    const Color track = Over(Palette::LEVEL_OUTLINE, 0.6f, Palette::BACKGROUND);
    struct Case {
        const char* what;
        Color text;
        Color behind;
    };
    const Case cases[] = {
        {"ink on a panel", Palette::INK, Palette::PANEL},
        {"ink on the background", Palette::INK, Palette::BACKGROUND},
        {"warm ink on a panel", Palette::WARM_INK, Palette::PANEL},
        {"white in its outline", Color::White(), Palette::OUTLINE},
        {"the combo's yellow in its outline", Palette::LIGHT_YELLOW, Palette::OUTLINE},
        {"the score in its outline", Color::White(), Palette::SCORE_OUTLINE},
        {"a level number in its outline", Color::White(), Palette::LEVEL_OUTLINE},
        {"a level number not reached yet, on the track", Palette::LEVEL_DIM, track},
        {"ink on an orange button", Palette::INK, Palette::BUTTON_ORANGE},
        {"white on an olive button", Color::White(), Palette::BUTTON_OLIVE},
        {"ink in a text box", Palette::INK, Color::White()},
        {"a text box's placeholder", Palette::PLACEHOLDER_INK, Color::White()},
    };
    for (const Case& c : cases) {
        // EXPECT rather than ASSERT, so one run names every pair that fails.
        EXPECT_GE(Contrast(c.text, c.behind), 4.5) << c.what;
    }
}

}  // namespace
}  // namespace tabby
