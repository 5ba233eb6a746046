/*
 * Finds an atlas's sprite by a linear search for the exact name, and builds a template's nodes
 * through Templates by stored path.
 */
#include "engine/resources/Asset.h"

#include "engine/scene/Templates.h"

namespace tabby {

std::shared_ptr<const SpriteAsset> SpriteAtlasAsset::GetSprite(std::string_view name) const {
    for (const auto& sprite : _sprites) {
        if (sprite->Name() == name) {
            return sprite;
        }
    }
    return nullptr;
}

Node* TemplateAsset::Instantiate(Node* parent) const {
    return Templates::Instantiate(_path, parent);
}

}  // namespace tabby
