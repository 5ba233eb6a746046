#include "client/Deployment.h"

#include <cstdlib>
#include <string>

#include "engine/resources/Asset.h"
#include "json/JObject.h"
#include "json/JType.h"
#include "localization/UResources.h"

namespace tabby {

namespace {

int& ServicesOffCount() {
    static int count = 0;
    return count;
}

}  // namespace

Deployment::ServicesOff::ServicesOff() {
    ++ServicesOffCount();
}

Deployment::ServicesOff::~ServicesOff() {
    --ServicesOffCount();
}

std::string Deployment::Setting(std::string_view key, const char* variable) {
    if (ServicesOffCount() > 0) {
        return {};
    }
    if (const char* value = std::getenv(variable); value != nullptr && *value != '\0') {
        return value;
    }
    auto text = UResources::Load<TextAsset>(RESOURCE);
    if (text == nullptr) {
        return {};
    }
    // A file that is no JSON object, or a setting that is no text, sets nothing.
    JTokenPtr value = JObject::OptParse(text->Text())->At(key);
    return value->Type() == JType::String ? value->OptString() : std::string();
}

std::string Deployment::NoAddress(std::string_view service, std::string_view key,
                                  const char* variable) {
    if (ServicesOffCount() > 0) {
        return std::string(service) +
               " has no address: the bot, recordings and scenarios reach no service";
    }
    return std::string(service) + " has no address: set \"" + std::string(key) + "\" in assets/" +
           RESOURCE + ".json or the variable " + variable;
}

}  // namespace tabby
