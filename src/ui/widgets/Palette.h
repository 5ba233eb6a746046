#pragma once

#include "engine/draw/Color.h"

namespace tabby {

// Every colour the game's screens use, in one place, so that they share one look:
// a soft blue background, a deeper blue board, cream panels with dark brown ink,
// white numbers and titles with a brown outline, yellow sparkles for rewards.
// Pictures carry their own colours; these tint them and colour the texts.
struct Palette {
    // --- Surfaces -----------------------------------------------------------
    static constexpr Color BACKGROUND = Color::Hex(0x6D9DC5);
    static constexpr Color BOARD = Color::Hex(0x3E6990);
    static constexpr Color PANEL = Color::Hex(0xFFF1D6);
    // Dims the game behind the desktop's overlays (test advertisements, dialogs).
    static constexpr Color SCRIM = Color::Hex(0x2B4162, 0.82f);

    // --- Texts --------------------------------------------------------------
    // Text on panels.
    static constexpr Color INK = Color::Hex(0x3D2C1E);
    // Around white numbers, titles and button labels.
    static constexpr Color OUTLINE = Color::Hex(0x8C3B0F);
    // Around the round's score, which stands on the blue background.
    static constexpr Color SCORE_OUTLINE = Color::Hex(0x2B4162);
    // The level bar's numbers where its fill does not reach them (cream on the dark
    // track), and their outline where it does.
    static constexpr Color LEVEL_DIM = Color::Hex(0xFFF1D6);
    static constexpr Color LEVEL_OUTLINE = Color::Hex(0x5A4632);
    // Warm secondary text on panels (the level banner's factor).
    static constexpr Color WARM_INK = Color::Hex(0x9A5212);
    // What an empty text box asks for, lighter than what is typed into it.
    static constexpr Color PLACEHOLDER_INK = Color::Hex(0x7A6652);

    // --- Buttons (the faces of Sprites/button and Sprites/button_olive) ------
    // The light orange face takes ink; the olive one a white, outlined label.
    static constexpr Color BUTTON_ORANGE = Color::Hex(0xFFB347);
    static constexpr Color BUTTON_OLIVE = Color::Hex(0x5E6B1F);

    // --- Accents ------------------------------------------------------------
    // The combo's multiplier and where reward sparkles start.
    static constexpr Color LIGHT_YELLOW = Color::Hex(0xFFF3B0);
    // Where sparkles end: gold, faded out.
    static constexpr Color GOLD_CLEAR = Color::Hex(0xFFD23F, 0);
    // The column a pressed block may slide in, and where it would land.
    static constexpr Color SLIDE_LIGHT{1, 1, 1, 0.18f};
    static constexpr Color LANDING_GHOST{1, 1, 1, 0.35f};
    // The focus ring of the keys and the game pad: light inside dark.
    static constexpr Color FOCUS_LIGHT = Color::Hex(0xFFF3B0);
    static constexpr Color FOCUS_DARK = Color::Hex(0x2B4162);
    // The hint's block at the place the hint would slide it to.
    static constexpr Color HINT_GHOST{1, 1, 1, 0.5f};
    // The board's top rows while a cat lies in them, and the flash of a death.
    static constexpr Color DANGER = Color::Hex(0xE4572E);

    // --- The widget demo ----------------------------------------------------
    static constexpr Color TRACK = Color::Hex(0xC9BBA6);
    static constexpr Color FILL_GREEN = Color::Hex(0x6AC46A);
    static constexpr Color VIOLET = Color::Hex(0x5E60CE);
    static constexpr Color CHECKER_DARK = Color::Hex(0x28283C);
    static constexpr Color CHECKER_LIGHT = Color::Hex(0xFAFAFA);
};

}  // namespace tabby
