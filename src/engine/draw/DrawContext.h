#pragma once

#include <array>
#include <vector>

#include "engine/draw/Color.h"
#include "engine/draw/Renderer.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"

namespace tabby {

class Node;

// What a graphic draws with: the renderer, the map from canvas space to window
// pixels, and the alpha of the canvas groups above it.
class DrawContext {
public:
    DrawContext(Renderer& renderer, int windowHeight, float pixelsPerUnit)
        : _renderer(renderer),
          _height(static_cast<float>(windowHeight)),
          _pixelsPerUnit(pixelsPerUnit) {}

    Renderer& GetRenderer() { return _renderer; }
    // Window pixels per canvas unit.
    float PixelsPerUnit() const { return _pixelsPerUnit; }
    Vec2 ToWindow(Vec2 world) const {
        return {world.x * _pixelsPerUnit, _height - world.y * _pixelsPerUnit};
    }
    float GroupAlpha() const { return _groupAlpha; }
    void SetGroupAlpha(float alpha) { _groupAlpha = alpha; }
    // The colour with the groups' alpha applied.
    Color Tint(Color color) const { return {color.r, color.g, color.b, color.a * _groupAlpha}; }

    // Appends the two triangles of a quad: `local` is a rectangle in the
    // node's space, `uv` the texture area drawn on it (y of uv downward).
    void AddQuad(std::vector<Vertex>& out, const Node& node, Rect local, Rect uv, Color tint) const;
    // The node's rectangle corners in window pixels.
    std::array<Vec2, 4> WindowCorners(const Node& node) const;
    // The window-pixel size of the node's rectangle (its edges' lengths).
    Vec2 PixelSize(const Node& node) const;

private:
    Renderer& _renderer;
    float _height;
    float _pixelsPerUnit;
    float _groupAlpha = 1;
};

}  // namespace tabby
