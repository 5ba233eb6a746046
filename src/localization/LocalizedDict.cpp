#include "localization/LocalizedDict.h"

#include <string>

#include "engine/base/Log.h"
#include "json/JObject.h"
#include "json/JsonException.h"
#include "localization/LResources.h"
#include "localization/LocalizedUtil.h"

namespace tabby {

LocalizedDict& LocalizedDict::Ins() {
    static LocalizedDict dict;
    return dict;
}

void LocalizedDict::Load(std::string_view path) {
    auto table = LResources::Load<TextAsset>(path);
    if (table == nullptr) {
        Log::Error("没有找到当前语言对应的资源" + std::string(path));
        return;
    }
    // A table that is not an object is a fault of the build: JInvalidTypeException.
    JTokenPtr root = JToken::Parse(table->Text());
    if (root == nullptr) {
        throw JsonException("the text table " + std::string(path) + " holds no JSON text");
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
        text = args.empty() ? it->second : FormatArgs(it->second, args);
    }
    if (text.empty()) {
        Log::Error("没有找到相应的本地化字符串:" + std::string(key));
        return std::string(key);
    }
    return LocalizedUtil::RecoverNewLine(std::move(text));
}

}  // namespace tabby
