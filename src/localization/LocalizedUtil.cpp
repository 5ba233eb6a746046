/*
 * Converts line breaks to and from the placeholder used in the text tables, and scans UTF-8 text
 * for Chinese or English characters. Both conversions go through ReplaceAll; both scans go through
 * ContainsCodePoint with a different predicate.
 */
#include "localization/LocalizedUtil.h"

#include "json/Utf.h"

namespace tabby {

namespace {

constexpr std::string_view LINE_BREAK = "\r\n";

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
        text.replace(at, from.size(), to);
        // Continues behind the inserted text, so a replacement that contains `from` is not matched
        // again.
        at += to.size();
    }
    return text;
}

bool IsChinese(char32_t c) {
    return c >= U'\u4e00' && c <= U'\u9fa5';
}

bool IsEnglish(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

template <class Predicate>
bool ContainsCodePoint(std::string_view text, Predicate matches) {
    // Utf::Next moves `pos` past the code point it reads, hence no increment here.
    for (size_t pos = 0; pos < text.size();) {
        if (matches(Utf::Next(text, pos))) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string LocalizedUtil::RecoverNewLine(std::string text) {
    return ReplaceAll(std::move(text), NEWLINE_PLACEHOLDER, LINE_BREAK);
}

std::string LocalizedUtil::ReplaceNewLine(std::string text) {
    // The pair goes first: "a\r\nb" becomes "a$$$b", where replacing CR and LF singly would give
    // two placeholders.
    text = ReplaceAll(std::move(text), LINE_BREAK, NEWLINE_PLACEHOLDER);
    text = ReplaceAll(std::move(text), "\r", NEWLINE_PLACEHOLDER);
    return ReplaceAll(std::move(text), "\n", NEWLINE_PLACEHOLDER);
}

bool LocalizedUtil::ContainChinese(std::string_view text) {
    return ContainsCodePoint(text, IsChinese);
}

bool LocalizedUtil::ContainChineseOrEnglish(std::string_view text) {
    return ContainsCodePoint(text, [](char32_t c) { return IsChinese(c) || IsEnglish(c); });
}

}  // namespace tabby
