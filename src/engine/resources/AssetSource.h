#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tabby {

// Where resource files are read from: the shipped assets folder, or an override
// archive. Names are relative, with "/" between folders.
class AssetSource {
public:
    virtual ~AssetSource() = default;
    // The bytes of the file, or nullopt when there is none.
    virtual std::optional<std::string> Read(const std::string& file) const = 0;
    // The names of the files directly inside `folder`, sorted; empty when there
    // is no such folder.
    virtual std::vector<std::string> List(const std::string& folder) const = 0;
};

}  // namespace tabby
