/*
 * Maps node rectangles to window pixels: the node's transform is applied first, then ToWindow
 * scales the result and flips y.
 */
#include "engine/draw/DrawContext.h"

#include "engine/scene/Node.h"

namespace tabby {

void DrawContext::AddQuad(std::vector<Vertex>& out, const Node& node, Rect local, Rect uv,
                          Color tint) const {
    Affine m = node.LocalToWorld();
    Vec2 bl = ToWindow(m.Apply({local.x, local.y}));
    Vec2 tl = ToWindow(m.Apply({local.x, local.y + local.height}));
    Vec2 tr = ToWindow(m.Apply({local.x + local.width, local.y + local.height}));
    Vec2 br = ToWindow(m.Apply({local.x + local.width, local.y}));
    // Local y grows upward but v grows downward, so the bottom corners take the larger v.
    Vertex vbl{bl, {uv.x, uv.y + uv.height}, tint};
    Vertex vtl{tl, {uv.x, uv.y}, tint};
    Vertex vtr{tr, {uv.x + uv.width, uv.y}, tint};
    Vertex vbr{br, {uv.x + uv.width, uv.y + uv.height}, tint};
    // Both triangles share the diagonal from bottom-left to top-right.
    out.insert(out.end(), {vbl, vtl, vtr, vbl, vtr, vbr});
}

std::array<Vec2, 4> DrawContext::WindowCorners(const Node& node) const {
    auto corners = node.WorldCorners();
    for (auto& c : corners) {
        c = ToWindow(c);
    }
    return corners;
}

Vec2 DrawContext::PixelSize(const Node& node) const {
    auto c = WindowCorners(node);
    // Corner 1 to 2 is the width and 0 to 1 the height; distances stay right for a rotated node.
    return {Vec2::Distance(c[1], c[2]), Vec2::Distance(c[0], c[1])};
}

}  // namespace tabby
