#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "engine/resources/Asset.h"

#include "engine/math/Vec2.h"

namespace tabby {

// What the engine knows of a sprite without drawing it.
struct SpriteInfo {
    std::shared_ptr<const SpriteAsset> asset{};
    Vec2 size;  // sprite pixels, one per design pixel at native size
    // Nine-slice borders in sprite pixels: left, bottom, right, top.
    float left = 0;
    float bottom = 0;
    float right = 0;
    float top = 0;
};

// Sprites are SVG or PNG resources, by resource path; a sprite of an atlas is a
// file in the atlas's folder. An SVG gives its size in the width
// and height (or viewBox) of its root element and its nine-slice borders in a
// data-border="left bottom right top" attribute there.
class Sprites {
public:
    // None when no such sprite exists or its size cannot be read. Cached.
    static std::optional<SpriteInfo> Info(std::string_view sprite);
};

}  // namespace tabby
