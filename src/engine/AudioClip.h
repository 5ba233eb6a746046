#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tabby {

// A sound by resource path ("Audio/moveBlock" is Audio/moveBlock.wav among the
// assets or the build's synthesised sounds).
struct AudioClip {
    std::string path;
    std::filesystem::path file;

    // None when no such sound exists.
    static std::optional<AudioClip> Load(std::string_view path);
};

}  // namespace tabby
