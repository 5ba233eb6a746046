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
    // The largest entry read; the game's largest asset is a small fraction of it.
    static constexpr size_t MAX_ENTRY_BYTES = 64u << 20;

    // Returns nullptr with `error` set when the bytes are not a zip archive.
    static std::unique_ptr<ZipAssetSource> Open(std::string bytes, std::string& error);
    ~ZipAssetSource() override;
    ZipAssetSource(const ZipAssetSource&) = delete;
    ZipAssetSource& operator=(const ZipAssetSource&) = delete;

    // No bytes for an entry that is missing, damaged or larger than
    // MAX_ENTRY_BYTES; Fault() then tells the last two.
    std::optional<std::string> Read(const std::string& file) const override;
    std::vector<std::string> List(const std::string& folder) const override;
    // Why the last failed read of an entry that is there failed; empty when none did.
    const std::string& Fault() const { return _fault; }

private:
    ZipAssetSource() = default;

    std::string _bytes;
    zip* _archive = nullptr;
    mutable std::string _fault;
};

}  // namespace tabby
