#include "engine/audio/AudioClip.h"

#include <cstdlib>
#include <map>

#include "engine/resources/DirectoryAssetSource.h"
#include "engine/resources/Resources.h"

#ifndef TABBY_GENERATED_DIR
#define TABBY_GENERATED_DIR ""
#endif

namespace tabby {

std::filesystem::path AudioClip::GeneratedDir() {
    if (const char* dir = std::getenv("TABBY_GENERATED_DIR"); dir != nullptr && *dir != '\0') {
        return dir;
    }
    return TABBY_GENERATED_DIR;
}

std::optional<AudioClip> AudioClip::Load(std::string_view path) {
    static std::map<std::string, std::shared_ptr<const AudioClipAsset>, std::less<>> loaded;
    auto it = loaded.find(path);
    if (it == loaded.end()) {
        auto asset = Resources::Load(path, AssetType::AudioClip);
        if (asset == nullptr && !GeneratedDir().empty()) {
            asset = Resources::LoadFrom(DirectoryAssetSource(GeneratedDir()), path,
                                        AssetType::AudioClip);
        }
        it = loaded
                 .emplace(std::string(path), std::dynamic_pointer_cast<const AudioClipAsset>(asset))
                 .first;
    }
    if (it->second == nullptr) {
        return std::nullopt;
    }
    return AudioClip{std::string(path), it->second};
}

}  // namespace tabby
