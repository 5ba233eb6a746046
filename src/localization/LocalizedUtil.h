#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/text/Format.h"
#include "localization/LocalizedDict.h"

namespace tabby {

// The lookups every visible text goes through, and helpers for display texts.
class LocalizedUtil {
public:
    static constexpr std::string_view NEWLINE_PLACEHOLDER = "$$$";

    // The text for `key` in the player's language, formatted with `args`; the key
    // itself when no table has it (see LocalizedDict::Localized).
    template <class... Args>
    static std::string ToLocalized(std::string_view key, const Args&... args) {
        std::vector<FormatArg> list{ToFormatArg(args)...};
        return LocalizedDict::Ins().Localized(key, list);
    }
    template <class... Args>
    static std::string T(std::string_view key, const Args&... args) {
        return ToLocalized(key, args...);
    }

    // "$$$" to a carriage return and line feed.
    static std::string RecoverNewLine(std::string text);
    // Line breaks (CR LF, then CR, then LF) to "$$$": the tables' own form.
    static std::string ReplaceNewLine(std::string text);
    // Holds a character from U+4E00 to U+9FA5.
    static bool ContainChinese(std::string_view text);
    // Holds such a character or an ASCII letter.
    static bool ContainChineseOrEnglish(std::string_view text);
};

}  // namespace tabby
