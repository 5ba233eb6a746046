#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>

#include "engine/draw/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"

namespace tabby {

class Texture;

// A corner of a drawn triangle: window pixels (origin top-left, y downward),
// texture coordinates in [0, 1] (v downward) and the tint.
struct Vertex {
    Vec2 position;
    Vec2 uv;
    Color color{};
    friend bool operator==(const Vertex&, const Vertex&) = default;
};

// A sprite by resource path, rasterised at `width` x `height` pixels.
struct SpriteRequest {
    std::string sprite{};  // empty: plain white
    int width = 0;
    int height = 0;
    bool grey = false;
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A block of text laid out in a box of `boxWidth` x `boxHeight` pixels. Sizes
// are in design pixels, drawn at `pixelsPerUnit` window pixels each.
struct TextRequest {
    std::string content{};  // may hold <size=N> and <color=#RRGGBB> tags
    float fontSize = 0;
    float pixelsPerUnit = 1;
    int boxWidth = 0;
    int boxHeight = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1;
    Color color{};
    float outlineWidth = 0;
    Color outlineColor = Color::Black();
};

// What the scene is drawn through: the SDL back end, or a null one for tests.
// Between BeginFrame and EndFrame the scene calls the draw functions in order,
// back to front.
class Renderer {
public:
    virtual ~Renderer() = default;

    virtual void BeginFrame(int width, int height) = 0;
    // The draw calls after this one show only inside `clip`, in window pixels
    // (x and y its corner nearest the window's top-left); nullopt shows them
    // whole. Each frame begins unclipped.
    virtual void SetClip(std::optional<Rect> clip) = 0;
    // Triangles (three vertices each) textured with the sprite.
    virtual void DrawSprite(const SpriteRequest& sprite, std::span<const Vertex> triangles) = 0;
    virtual void DrawTexture(const Texture& texture, std::span<const Vertex> triangles) = 0;
    // The text box mapped onto `corners` (bottom-left, top-left, top-right,
    // bottom-right, in window pixels); text that overflows the box is drawn too.
    virtual void DrawText(const TextRequest& text, const std::array<Vec2, 4>& corners) = 0;
    virtual void EndFrame() = 0;
};

}  // namespace tabby
