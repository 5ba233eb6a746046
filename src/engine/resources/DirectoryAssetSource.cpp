/*
 * Reads whole files and lists folder entries beneath one root; a missing file or folder gives an
 * empty result.
 */
#include "engine/resources/DirectoryAssetSource.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace tabby {

std::optional<std::string> DirectoryAssetSource::Read(const std::string& file) const {
    std::filesystem::path path = _root / file;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // Tests `in`, not `bytes`: an empty file sets failbit on `bytes` alone, so it still gives an
    // empty string rather than nullopt.
    if (!in) {
        return std::nullopt;
    }
    return std::move(bytes).str();
}

std::vector<std::string> DirectoryAssetSource::List(const std::string& folder) const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(_root / folder, ec)) {
        if (entry.is_regular_file(ec)) {
            names.push_back(entry.path().filename().string());
        }
    }
    // Directory iteration comes in no specified order.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace tabby
