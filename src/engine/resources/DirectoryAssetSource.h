/*
 * Serves resource files from a folder on disk: the names given to Read and List are joined to the
 * root path that the constructor takes.
 */
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/resources/AssetSource.h"

namespace tabby {

// The files of a folder on disk.
class DirectoryAssetSource final : public AssetSource {
public:
    explicit DirectoryAssetSource(std::filesystem::path root) : _root(std::move(root)) {}
    std::optional<std::string> Read(const std::string& file) const override;
    std::vector<std::string> List(const std::string& folder) const override;

private:
    std::filesystem::path _root;
};

}  // namespace tabby
