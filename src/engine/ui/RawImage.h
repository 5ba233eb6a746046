#pragma once

#include <memory>

#include "engine/math/Rect.h"
#include "engine/ui/Graphic.h"

namespace tabby {

class Texture;

// Draws a texture made at run time over its node's rectangle.
class RawImage : public Graphic {
public:
    const std::shared_ptr<Texture>& GetTexture() const { return _texture; }
    void SetTexture(std::shared_ptr<Texture> texture) { _texture = std::move(texture); }
    // The area of the texture shown, in [0, 1], y from the top.
    Rect UvRect() const { return _uv; }
    void SetUvRect(Rect uv) { _uv = uv; }

    void Draw(DrawContext& context) const override;

private:
    std::shared_ptr<Texture> _texture;
    Rect _uv{0, 0, 1, 1};
};

}  // namespace tabby
