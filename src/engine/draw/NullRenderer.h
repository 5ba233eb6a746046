#pragma once

#include <string>
#include <vector>

#include "engine/draw/Renderer.h"

namespace tabby {

// Draws nothing and keeps the last frame's calls, for tests and headless runs.
class NullRenderer : public Renderer {
public:
    struct Call {
        enum class Kind { Sprite, Texture, Text } kind = Kind::Sprite;
        std::string name{};  // the sprite's path or the text's content
        SpriteRequest sprite{};
        TextRequest text{};
        std::vector<Vertex> triangles{};
        std::array<Vec2, 4> corners{};
        std::optional<Rect> clip{};
    };

    void BeginFrame(int width, int height) override;
    void SetClip(std::optional<Rect> clip) override { _clip = clip; }
    void DrawSprite(const SpriteRequest& sprite, std::span<const Vertex> triangles) override;
    void DrawTexture(const Texture& texture, std::span<const Vertex> triangles) override;
    void DrawText(const TextRequest& text, const std::array<Vec2, 4>& corners) override;
    void EndFrame() override {}

    const std::vector<Call>& Calls() const { return _calls; }
    int FrameCount() const { return _frames; }

private:
    std::vector<Call> _calls;
    std::optional<Rect> _clip;
    int _frames = 0;
};

}  // namespace tabby
