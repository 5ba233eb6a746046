/*
 * Renders a string through SdlText with the font size, alignment, line spacing and node size of a
 * given Text, and fails the test if the resulting surface is wider or taller than that node's box.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Node.h"
#include "engine/sdl/SdlFonts.h"
#include "engine/sdl/SdlText.h"
#include "engine/ui/Text.h"

namespace tabby {

// Expects `content`, laid out as `text` lays out its own, to fit the text's box.
inline void ExpectFits(SdlFonts& fonts, const Text& text, const std::string& content,
                       const std::string& context) {
    Vec2 size = text.GetNode()->Size();
    TextRequest request{.content = content,
                        .fontSize = static_cast<float>(text.FontSize()),
                        .boxWidth = static_cast<int>(size.x),
                        .boxHeight = static_cast<int>(size.y),
                        .alignment = text.Alignment(),
                        .lineSpacing = text.LineSpacing()};
    SDL_Rect box{};
    SDL_Surface* drawn = SdlText::Render(fonts, request, box);
    // The fatal assertion returns from this helper only, so the caller's test goes on; it also
    // keeps the size checks below from reading a null surface.
    ASSERT_NE(drawn, nullptr) << context << ": " << content;
    EXPECT_LE(drawn->w, request.boxWidth) << context << ": " << content;
    EXPECT_LE(drawn->h, request.boxHeight) << context << ": " << content;
    SDL_FreeSurface(drawn);
}

}  // namespace tabby
