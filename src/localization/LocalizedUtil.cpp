#include "localization/LocalizedUtil.h"

#include "json/JObject.h"

namespace tabby {

namespace {

constexpr std::string_view NEWLINE_PLACEHOLDER = "$$$";

std::string WithLineBreaks(std::string text) {
    for (size_t at = text.find(NEWLINE_PLACEHOLDER); at != std::string::npos;
         at = text.find(NEWLINE_PLACEHOLDER, at)) {
        text.replace(at, NEWLINE_PLACEHOLDER.size(), "\r\n");
        at += 2;
    }
    return text;
}

}  // namespace

std::map<std::string, std::string, std::less<>>& LocalizedUtil::Dict() {
    static std::map<std::string, std::string, std::less<>> dict;
    return dict;
}

void LocalizedUtil::LoadTable(std::string_view json) {
    auto table = JObject::Parse(json);
    for (const std::string& key : table->Keys()) {
        Dict()[key] = WithLineBreaks(table->At(key)->AsString());
    }
}

void LocalizedUtil::Clear() {
    Dict().clear();
}

std::string LocalizedUtil::ToLocalized(std::string_view key) {
    auto it = Dict().find(key);
    return it != Dict().end() ? it->second : std::string(key);
}

}  // namespace tabby
