// The client configuration: the shipped resource (the input encrypted with the
// key resource as the build does it, or the input itself as the resource's
// text), and the sections the platform, the service and the platform's events
// fill while the game runs, down to the house ads' hiding window.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "client/AdShowTime.h"
#include "client/ClientConfig.h"
#include "data/KeyResource.h"
#include "engine/base/CipherKey.h"
#include "engine/base/Crypto.h"
#include "engine/base/Paths.h"
#include "engine/base/SetupError.h"
#include "engine/scene/Engine.h"
#include "fuzz/FuzzHome.h"
#include "json/JArray.h"
#include "json/JObject.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tabby;
    if (size == 0) {
        return 0;
    }
    // The game's own key resource, among resources of the target's own.
    static const fuzz::FuzzHome& home = []() -> const fuzz::FuzzHome& {
        const fuzz::FuzzHome& own = fuzz::FuzzHome::Get();
        std::ifstream shipped(Paths::AssetsDir() / "DESKey.txt", std::ios::binary);
        std::string key((std::istreambuf_iterator<char>(shipped)),
                        std::istreambuf_iterator<char>());
        own.UseOwnAssets();
        own.WriteAsset("DESKey.txt", key);
        return own;
    }();
    // Kept to the process's end: the statics its components listen to go first.
    [[maybe_unused]] static Engine& engine = *new Engine();
    static const CipherKey key = KeyResource::Load(ClientConfig::KEY_RESOURCE, Crypto::DES_BLOCK);
    // The first byte picks the form; the rest is the text.
    std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    bool encrypt = (data[0] & 1) == 0;
    home.WriteAsset("ClientConfig.txt",
                    encrypt ? Crypto::Base64Encode(Crypto::DesCbcEncrypt(text, key.key, key.iv))
                            : std::string(text));
    ClientConfig config;
    try {
        config = ClientConfig::Load();
    } catch (const SetupError&) {
        // The client services do not start; the game tells why.
    }
    std::shared_ptr<JObject> section = JObject::OptParse(text, nullptr);
    config.UpdateNativeConfig(section);
    config.UpdateServerConfig(section);
    config.UpdateThirdConfig(section);
    config.ToJson()->ToString();
    if (config.AdHideTime != nullptr) {
        if (std::optional<AdShowTime> window = AdShowTime::From(*config.AdHideTime)) {
            for (int day = 0; day < 7; ++day) {
                window->IsShowAt(day, (day * 5) % 24);
            }
        }
    }
    return 0;
}
