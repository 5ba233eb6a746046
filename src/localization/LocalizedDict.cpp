#include "localization/LocalizedDict.h"

#include <stdexcept>

#include "engine/base/Log.h"
#include "json/JInvalidTypeException.h"
#include "json/JObject.h"
#include "json/JsonException.h"
#include "localization/LResources.h"
#include "localization/LocalizedUtil.h"

namespace tabby {

LocalizedDict& LocalizedDict::Ins() {
    static LocalizedDict dict;
    return dict;
}

namespace {

// What keeps an override's text from being a table; empty when nothing does.
std::string TableFault(const TextAsset& table) {
    try {
        if (JObject::Parse(table.Text()) == nullptr) {
            return "its text is no JSON object";
        }
    } catch (const JsonException& error) {
        return std::string("its text is no JSON: ") + error.what();
    }
    return {};
}

}  // namespace

void LocalizedDict::Load(std::string_view path) {
    auto table = LResources::Load<TextAsset>(path, TableFault);
    if (table == nullptr) {
        Log::Error("没有找到当前语言对应的资源" + std::string(path));
        return;
    }
    // A shipped table that is not an object is a fault of the build.
    JTokenPtr root = JToken::Parse(table->Text());
    if (root == nullptr) {
        throw JInvalidTypeException("the text table " + std::string(path) + " is empty");
    }
    auto members = root->AsObject();
    for (const std::string& key : members->Keys()) {
        std::string text = members->At(key)->OptString("");
        if (auto it = Dict.find(key); it != Dict.end()) {
            Log::Error(Format("发现重复的key{0},将替换该key对应的值", key));
            it->second = std::move(text);
        } else {
            Dict.emplace(key, std::move(text));
        }
    }
}

std::string LocalizedDict::Localized(std::string_view key, std::span<const FormatArg> args) const {
    std::string text;
    if (auto it = Dict.find(key); it != Dict.end()) {
        text = args.empty() ? it->second : FormatOrAsItStands(it->first, it->second, args);
    }
    if (text.empty()) {
        Log::Error("没有找到相应的本地化字符串:" + std::string(key));
        return std::string(key);
    }
    return LocalizedUtil::RecoverNewLine(std::move(text));
}

// A translated text whose items do not fit its arguments ("Stuck? Try the {1}!")
// is shown as it stands rather than ending the game; the fault is logged once.
std::string LocalizedDict::FormatOrAsItStands(const std::string& key, const std::string& text,
                                              std::span<const FormatArg> args) const {
    try {
        return FormatArgs(text, args);
    } catch (const std::invalid_argument& error) {
        if (_formatFaults.insert(key).second) {
            Log::Error("[LocalizedDict] The text of " + key +
                       " is shown unformatted: " + error.what());
        }
        return text;
    }
}

}  // namespace tabby
