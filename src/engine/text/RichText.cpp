/*
 * Splits tagged text into runs of one size and colour. Parse keeps one stack for sizes and one for
 * colours; an opening tag pushes, a closing tag pops, and the tops style the gathered text when
 * flush emits it. ParseSize and ParseColor judge the tag values, and a refusal leaves the tag in
 * the text.
 */
#include "engine/text/RichText.h"

#include <charconv>

namespace tabby {

namespace {

std::optional<float> ParseSize(std::string_view value) {
    float size = 0;
    auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), size);
    // The whole value must be a positive number, so "12px" and "0" are refused.
    if (ec != std::errc() || ptr != value.data() + value.size() || size <= 0) {
        return std::nullopt;
    }
    return size;
}

std::optional<Color> ParseColor(std::string_view value) {
    if (value.empty() || value[0] != '#' || (value.size() != 7 && value.size() != 9)) {
        return std::nullopt;
    }
    unsigned bits = 0;
    auto [ptr, ec] = std::from_chars(value.data() + 1, value.data() + value.size(), bits, 16);
    if (ec != std::errc() || ptr != value.data() + value.size()) {
        return std::nullopt;
    }
    if (value.size() == 7) {
        return Color::Hex(bits);
    }
    // "#FF000080" splits into FF0000 and alpha 0x80, which is 128 / 255 or about 0.5.
    return Color::Hex(bits >> 8, static_cast<float>(bits & 0xFF) / 255.0f);
}

}  // namespace

std::vector<TextRun> RichText::Parse(std::string_view text, float baseSize) {
    // The bottom entries are never popped, so back() is valid throughout.
    std::vector<float> sizes{baseSize};
    std::vector<std::optional<Color>> colors{std::nullopt};
    std::vector<TextRun> runs;
    std::string current;
    auto flush = [&] {
        if (!current.empty()) {
            runs.push_back({current, sizes.back(), colors.back()});
            current.clear();
        }
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            size_t close = text.find('>', i);
            std::string_view tag = close == std::string_view::npos
                                       ? std::string_view{}
                                       : text.substr(i + 1, close - i - 1);
            bool handled = true;
            if (tag.starts_with("size=")) {
                if (auto size = ParseSize(tag.substr(5))) {
                    // Flush before the change, so that text already gathered keeps its old style.
                    flush();
                    sizes.push_back(*size);
                } else {
                    handled = false;
                }
            } else if (tag.starts_with("color=")) {
                if (auto color = ParseColor(tag.substr(6))) {
                    flush();
                    colors.push_back(color);
                } else {
                    handled = false;
                }
            } else if (tag == "/size" && sizes.size() > 1) {
                flush();
                sizes.pop_back();
            } else if (tag == "/color" && colors.size() > 1) {
                flush();
                colors.pop_back();
            } else {
                handled = false;
            }
            if (handled) {
                i = close + 1;
                continue;
            }
        }
        // Only one character is copied, even for a refused tag, so a valid tag further along is
        // still found: "<b<size=20>" keeps "<b" and applies the size.
        current += text[i];
        ++i;
    }
    flush();
    return runs;
}

}  // namespace tabby
