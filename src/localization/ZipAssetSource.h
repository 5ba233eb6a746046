#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/resources/AssetSource.h"

struct zip;

namespace tabby {

// The files of a zip archive held in memory: an override file's bundle.
class ZipAssetSource final : public AssetSource {
public:
    // Returns nullptr with `error` set when the bytes are not a zip archive.
    static std::unique_ptr<ZipAssetSource> Open(std::string bytes, std::string& error);
    ~ZipAssetSource() override;
    ZipAssetSource(const ZipAssetSource&) = delete;
    ZipAssetSource& operator=(const ZipAssetSource&) = delete;

    std::optional<std::string> Read(const std::string& file) const override;
    std::vector<std::string> List(const std::string& folder) const override;

private:
    ZipAssetSource() = default;

    std::string _bytes;
    zip* _archive = nullptr;
};

}  // namespace tabby
