#pragma once

#include <memory>
#include <string_view>

#include "engine/resources/Asset.h"
#include "engine/resources/AssetSource.h"

namespace tabby {

// The built-in resources: files under the assets folder, found by their path
// without extension ("Audio/comboMerge", "ClientConfig") and by type, and the
// registered templates.
class Resources {
public:
    // nullptr when there is no such resource. Main thread only.
    static std::shared_ptr<const Asset> Load(std::string_view path, AssetType type);
    // The asset `path` of `type` from any source: the file whose name is the path
    // plus an extension of that type, or for an atlas the folder of that name.
    // Templates are code and are never found in a source.
    static std::shared_ptr<const Asset> LoadFrom(const AssetSource& source, std::string_view path,
                                                 AssetType type);
};

}  // namespace tabby
