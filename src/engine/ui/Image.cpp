/*
 * Turns a sprite, or a plain colour, into textured triangles over the node's rectangle and hands
 * them to the renderer. Draw takes one of two paths: a single quad, cut short for a partial fill,
 * or the nine pieces of DrawSliced, which filled images with side borders also use. Both paths
 * send a raster size in pixels along with the sprite's name.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/draw/DrawContext.h"
#include "engine/resources/Sprites.h"
#include "engine/scene/Node.h"

namespace tabby {

namespace {

// Rounds up and never goes below one pixel: 40.3 gives 41, and 0 gives 1.
int RasterSize(float pixels) {
    return std::max(1, static_cast<int>(std::ceil(pixels)));
}

}  // namespace

void Image::SetNativeSize() {
    if (auto info = Sprites::Info(_sprite)) {
        GetNode()->SetSize(info->size);
    }
}

void Image::Draw(DrawContext& context) const {
    const Node& node = *GetNode();
    Color tint = context.Tint(GetColor());
    if (tint.a <= 0) {
        return;
    }
    // A sliced image without a sprite has no borders to read, so it falls through to the plain
    // quad.
    if (_type == Type::Sliced && !_sprite.empty()) {
        DrawSliced(context, node.LocalRect());
        return;
    }
    Rect rect = node.LocalRect();
    Rect uv{0, 0, 1, 1};
    if (_type == Type::Filled) {
        if (_fillAmount <= 0) {
            return;
        }
        auto info = _sprite.empty() ? std::nullopt : Sprites::Info(_sprite);
        // The width stops shrinking at the sum of the side borders, or at the full width if that
        // is smaller. With a width of 200 and borders of 20 + 20, a fill of 0.5 gives 100, but 0.1
        // gives 40 rather than 20.
        if (info && info->left + info->right > 0) {
            float width =
                std::max(rect.width * _fillAmount, std::min(rect.width, info->left + info->right));
            DrawSliced(context, {rect.x, rect.y, width, rect.height});
            return;
        }
        // Rectangle and texture area are cut by the same share, so the sprite is cropped, not
        // squeezed: 0.25 of a width of 200 draws the left quarter of the sprite over 50 units.
        rect.width *= _fillAmount;
        uv.width = _fillAmount;
    }
    // Measured from the whole node, not from the cut rectangle, so the raster size doesn't change
    // as the fill moves.
    Vec2 pixels = context.PixelSize(node);
    std::vector<Vertex> triangles;
    context.AddQuad(triangles, node, rect, uv, tint);
    SpriteRequest request{.sprite = _sprite,
                          .width = RasterSize(pixels.x),
                          .height = RasterSize(pixels.y),
                          .grey = _grey};
    context.GetRenderer().DrawSprite(request, triangles);
}

// Nine slices: the corners keep their size, the edges stretch along one axis
// and the centre along both. Borders wider than the rectangle shrink to fit.
void Image::DrawSliced(DrawContext& context, Rect rect) const {
    const Node& node = *GetNode();
    auto info = Sprites::Info(_sprite);
    if (!info) {
        return;
    }
    Vec2 scale = node.LossyScale();
    float pixelsPerSpritePixel =
        context.PixelsPerUnit() * std::max(std::abs(scale.x), std::abs(scale.y));
    // Borders of 30 + 30 in a width of 40 shrink by 40 / 60, to 20 each, which leaves the middle
    // column empty. The test for a positive sum avoids dividing by zero when there are no borders.
    float shrinkX =
        std::min(1.0f, info->left + info->right > 0 ? rect.width / (info->left + info->right) : 1);
    float shrinkY =
        std::min(1.0f, info->bottom + info->top > 0 ? rect.height / (info->bottom + info->top) : 1);
    std::array<float, 4> xs{rect.x, rect.x + info->left * shrinkX,
                            rect.x + rect.width - info->right * shrinkX, rect.x + rect.width};
    std::array<float, 4> ys{rect.y, rect.y + info->bottom * shrinkY,
                            rect.y + rect.height - info->top * shrinkY, rect.y + rect.height};
    // Texture coordinates run from the top, the rectangle's y from the bottom.
    std::array<float, 4> us{0, info->left / info->size.x, 1 - info->right / info->size.x, 1};
    std::array<float, 4> vs{1, 1 - info->bottom / info->size.y, info->top / info->size.y, 0};
    Color tint = context.Tint(GetColor());
    std::vector<Vertex> triangles;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            Rect piece{xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]};
            // Missing borders and fully shrunk middles give pieces without area.
            if (piece.width <= 0 || piece.height <= 0) {
                continue;
            }
            // vs falls while ys rises, so the piece's top texture edge is the entry of the next
            // row and the height is taken the other way round.
            Rect uv{us[column], vs[row + 1], us[column + 1] - us[column], vs[row] - vs[row + 1]};
            context.AddQuad(triangles, node, piece, uv, tint);
        }
    }
    // The raster follows the sprite's own size at the node's scale, not the stretched rectangle,
    // because unshrunk corners are drawn at that size.
    SpriteRequest request{.sprite = _sprite,
                          .width = RasterSize(info->size.x * pixelsPerSpritePixel),
                          .height = RasterSize(info->size.y * pixelsPerSpritePixel),
                          .grey = _grey};
    context.GetRenderer().DrawSprite(request, triangles);
}

}  // namespace tabby
