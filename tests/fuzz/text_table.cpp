// Text tables of a language: loaded, or refused with the JSON library's error,
// and every text of a loaded table formatted as the game shows it, with and
// without values to put in.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Engine.h"
#include "engine/text/Format.h"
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
    // Texts are shown as they are, or with the numbers and names put into them.
    const std::vector<FormatArg> args{FormatArg(12LL), FormatArg(std::string("Tabby"))};
    for (const auto& [key, text] : dict.Dict) {
        dict.Localized(key);
        dict.Localized(key, args);
    }
    return 0;
}
