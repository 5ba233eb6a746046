#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/draw/Color.h"

namespace tabby {

// A piece of text in one size and colour.
struct TextRun {
    std::string text{};
    float size = 0;
    std::optional<Color> color{};  // none: the text's own colour
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Splits text with <size=N>...</size> and <color=#RRGGBB[AA]>...</color> tags
// (nested) into runs. Anything that is not a well-formed tag is ordinary text.
class RichText {
public:
    static std::vector<TextRun> Parse(std::string_view text, float baseSize);
};

}  // namespace tabby
