/*
 * Looks up a sound by resource path, first through the ordinary resources and then in the
 * generated folder, and keeps each outcome for the life of the process.
 */
#include "engine/audio/AudioClip.h"

#include <map>

#include "engine/base/Paths.h"
#include "engine/resources/DirectoryAssetSource.h"
#include "engine/resources/Resources.h"

namespace tabby {

std::optional<AudioClip> AudioClip::Load(std::string_view path) {
    static std::map<std::string, std::shared_ptr<const AudioClipAsset>, std::less<>> loaded;
    auto it = loaded.find(path);
    if (it == loaded.end()) {
        auto asset = Resources::Load(path, AssetType::AudioClip);
        if (asset == nullptr && !Paths::GeneratedDir().empty()) {
            asset = Resources::LoadFrom(DirectoryAssetSource(Paths::GeneratedDir()), path,
                                        AssetType::AudioClip);
        }
        // A miss is kept as well, as a null pointer, so a path that failed once is not searched
        // for again. An asset of another type also casts to null.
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
