#pragma once

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace tabby {

// Finds shipped files by resource path without extension: "Audio/moveBlock"
// with ".wav" is assets/Audio/moveBlock.wav, or the same path among the files
// the build generates (the synthesised sounds).
class Assets {
public:
    // The first existing file for the extensions in the order given; none for
    // a path that is empty, absolute or climbs out of the assets with "..".
    static std::optional<std::filesystem::path> Find(std::string_view path,
                                                     std::initializer_list<std::string_view> extensions);
    // The folder of build-generated assets: $TABBY_GENERATED_DIR, else the build's.
    static std::filesystem::path GeneratedDir();
};

}  // namespace tabby
