/*
 * Draws the texture as one tinted quad over the node's local rectangle, with _uv choosing the part
 * shown; a null texture or a fully transparent tint draws nothing.
 */
#include "engine/ui/RawImage.h"

#include <vector>

#include "engine/draw/DrawContext.h"
#include "engine/draw/Texture.h"
#include "engine/scene/Node.h"

namespace tabby {

void RawImage::Draw(DrawContext& context) const {
    Color tint = context.Tint(GetColor());
    if (_texture == nullptr || tint.a <= 0) {
        return;
    }
    std::vector<Vertex> triangles;
    context.AddQuad(triangles, *GetNode(), GetNode()->LocalRect(), _uv, tint);
    context.GetRenderer().DrawTexture(*_texture, triangles);
}

}  // namespace tabby
