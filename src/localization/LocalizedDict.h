#pragma once

#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "engine/text/Format.h"

namespace tabby {

// The display texts of the loaded text tables, by key. Main thread only.
class LocalizedDict {
public:
    static LocalizedDict& Ins();

    // Merges the table `path` of the current language (one JSON object of key
    // to text). A key already loaded takes the new text, with an error logged;
    // a missing table is logged and skipped; an override table that is no JSON
    // object is set aside for the shipped one (see ResManager). Throws
    // JsonException for a shipped table that is no JSON text and
    // JInvalidTypeException for one that is empty or no object.
    void Load(std::string_view path);
    void UnLoad() { Dict.clear(); }

    // The text for `key` formatted with `args` ("{0}"...), "$$$" read as a line
    // break; the key itself, with an error logged, when no table has a text for
    // it. A text that is no format for `args` is taken as it stands, and logged
    // once.
    std::string Localized(std::string_view key, std::span<const FormatArg> args = {}) const;

    std::map<std::string, std::string, std::less<>> Dict;

private:
    std::string FormatOrAsItStands(const std::string& key, const std::string& text,
                                   std::span<const FormatArg> args) const;

    // The keys whose format fault was logged.
    mutable std::set<std::string, std::less<>> _formatFaults;
};

}  // namespace tabby
