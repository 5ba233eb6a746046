/*
 * Turns the text's settings and its node's size on screen into a TextRequest, which the renderer
 * draws at the node's window corners. The language is one global string shared by all texts.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/draw/DrawContext.h"
#include "engine/scene/Node.h"

namespace tabby {

namespace {
std::string g_language = "en";
}

const std::string& Text::Language() {
    return g_language;
}

void Text::SetLanguage(std::string language) {
    g_language = std::move(language);
}

void Text::Draw(DrawContext& context) const {
    Color tint = context.Tint(GetColor());
    if (_content.empty() || tint.a <= 0) {
        return;
    }
    const Node& node = *GetNode();
    Vec2 pixels = context.PixelSize(node);
    Vec2 size = node.Size();
    // The scale comes from the height: 50 units covering 100 pixels gives 2. A height of zero
    // would divide by zero, so the context's own scale is used.
    float pixelsPerUnit = size.y != 0 ? pixels.y / std::abs(size.y) : context.PixelsPerUnit();
    Color outline = _outlineColor;
    // The outline colour does not pass through Tint, so the group's alpha is applied here to make
    // it fade with the letters.
    outline.a *= context.GroupAlpha();
    TextRequest request{.content = _content,
                        .fontSize = static_cast<float>(_fontSize),
                        .pixelsPerUnit = pixelsPerUnit,
                        .boxWidth = static_cast<int>(std::lround(pixels.x)),
                        .boxHeight = static_cast<int>(std::lround(pixels.y)),
                        .alignment = _alignment,
                        .wrap = _wrap,
                        .lineSpacing = _lineSpacing,
                        .color = tint,
                        .outlineWidth = _outlineWidth,
                        .outlineColor = outline};
    // Skips boxes that round to zero pixels and letters under one pixel high, such as size 40 at a
    // scale of 0.02, which gives 0.8.
    if (request.boxWidth <= 0 || request.boxHeight <= 0 || request.fontSize * pixelsPerUnit < 1) {
        return;
    }
    context.GetRenderer().DrawText(request, context.WindowCorners(node));
}

}  // namespace tabby
