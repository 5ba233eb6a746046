#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/text/Format.h"

namespace tabby {

// Display texts by key from the loaded text tables, formatted with arguments.
// A key that no table holds reads as the key itself.
class LocalizedUtil {
public:
    // Merges a table (one JSON object of key to text; "$$$" is a line break).
    static void LoadTable(std::string_view json);
    static void Clear();
    static std::string ToLocalized(std::string_view key);
    template <class... Args>
    static std::string ToLocalized(std::string_view key, const Args&... args) {
        return Format(ToLocalized(key), args...);
    }

private:
    static std::map<std::string, std::string, std::less<>>& Dict();
};

}  // namespace tabby
