#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/resources/Asset.h"

namespace tabby {

// A sound by resource path: "Audio/moveBlock" is the WAV resource of that path,
// or the build's synthesised sound of that name.
struct AudioClip {
    std::string path;
    std::shared_ptr<const AudioClipAsset> asset;

    // None when no such sound exists. Loaded clips are kept for later calls.
    static std::optional<AudioClip> Load(std::string_view path);
};

}  // namespace tabby
