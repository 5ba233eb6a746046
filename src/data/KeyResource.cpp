/*
 * Fetches a named text asset and hands its text to the key parser; an absent asset throws before
 * any parsing is tried.
 */
#include "data/KeyResource.h"

#include <stdexcept>
#include <string>

#include "localization/UResources.h"

namespace tabby {

CipherKey KeyResource::Load(std::string_view name, size_t size) {
    auto resource = UResources::Load<TextAsset>(name);
    if (resource == nullptr) {
        throw std::runtime_error("the key resource \"" + std::string(name) + "\" is missing");
    }
    return CipherKey::Parse(resource->Text(), name, size);
}

}  // namespace tabby
