// Text tables of a language: loaded, or refused with the JSON library's error,
// and every text of a loaded table formatted as the game shows it.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "engine/scene/Engine.h"
#include "fuzz/FuzzHome.h"
#include "localization/LanguageEnum.h"
#include "localization/Localization.h"
#include "localization/LocalizedDict.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tabby;
    static const fuzz::FuzzHome& home = []() -> const fuzz::FuzzHome& {
        const fuzz::FuzzHome& own = fuzz::FuzzHome::Get();
        own.UseOwnAssets();
        return own;
    }();
    // Kept to the process's end: the statics its components listen to go first.
    [[maybe_unused]] static Engine& engine = *new Engine();
    Localization::Init(LanguageEnum::en);
    home.WriteAsset("en/ScriptText.json",
                    std::string_view(reinterpret_cast<const char*>(data), size));
    LocalizedDict& dict = LocalizedDict::Ins();
    dict.UnLoad();
    try {
        dict.Load("ScriptText");
    } catch (const std::exception&) {
        return 0;
    }
    for (const auto& [key, text] : dict.Dict) {
        dict.Localized(key);
    }
    return 0;
}
