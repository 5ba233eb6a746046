/*
 * Finds one deployment setting per call, first in the environment and then in a JSON resource, and
 * caches nothing.
 */
#include "client/DeploySettings.h"

#include <cstdlib>
#include <memory>

#include "engine/resources/Resources.h"
#include "json/JObject.h"

namespace tabby {

std::string DeploySettings::Get(std::string_view key, const char* environmentVariable) {
    // A variable set to empty text counts as unset.
    if (const char* value = std::getenv(environmentVariable); value != nullptr && *value != '\0') {
        return value;
    }
    auto resource =
        std::dynamic_pointer_cast<const TextAsset>(Resources::Load(RESOURCE, AssetType::Text));
    if (resource == nullptr) {
        return {};
    }
    std::shared_ptr<JObject> settings = JObject::OptParse(resource->Text(), nullptr);
    // Text that does not parse gives null, hence an empty setting.
    return settings != nullptr ? settings->At(key)->OptString() : std::string();
}

}  // namespace tabby
