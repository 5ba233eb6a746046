#include "client/Deployment.h"

#include <cstdlib>
#include <string>

#include "engine/resources/Asset.h"
#include "json/JObject.h"
#include "localization/UResources.h"

namespace tabby {

std::string Deployment::Setting(std::string_view key, const char* variable) {
    if (const char* value = std::getenv(variable); value != nullptr && *value != '\0') {
        return value;
    }
    auto text = UResources::Load<TextAsset>(RESOURCE);
    if (text == nullptr) {
        return {};
    }
    JTokenPtr value = JObject::OptParse(text->Text())->At(key);
    return value != nullptr ? value->OptString() : std::string();
}

}  // namespace tabby
