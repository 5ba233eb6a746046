// The word filter: a word list, loaded as the module loads its resource, then
// a text to look through with each of the filter's settings. The first byte
// picks the settings; the list and the text are split at the first zero byte.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "client/WordFilterModule.h"
#include "engine/loop/HeadlessRunner.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "fuzz/FuzzHome.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tabby;
    if (size == 0) {
        return 0;
    }
    static const fuzz::FuzzHome& home = []() -> const fuzz::FuzzHome& {
        const fuzz::FuzzHome& own = fuzz::FuzzHome::Get();
        own.UseOwnAssets();
        return own;
    }();
    // Kept to the process's end: the statics its components listen to go first.
    static Engine& engine = *new Engine();
    static HeadlessRunner runner{engine};
    static WordFilterModule* filter = engine.CreateRoot("Client")->AddComponent<WordFilterModule>();
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    size_t split = std::min(rest.find('\0'), rest.size());
    home.WriteAsset(std::string(WordFilterModule::TXT_NAME) + ".txt", rest.substr(0, split));
    filter->filterWords.reset();
    filter->Ready();
    for (int frame = 0; frame < 10 && !filter->filterWords; ++frame) {
        runner.Step();
    }
    if (!filter->filterWords) {
        return 0;
    }
    std::string content(rest.substr(std::min(split + 1, rest.size())));
    int deep = (data[0] & 7) - 1;
    bool checkOnly = (data[0] & 8) != 0;
    bool trim = (data[0] & 16) != 0;
    std::string mask = (data[0] & 32) != 0 ? "**" : "*";
    std::string result;
    filter->Filter(content, result, deep, checkOnly, trim, mask);
    return 0;
}
