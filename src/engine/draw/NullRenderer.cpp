/*
 * Turns each draw request into a Call appended to one list, stamped with the clip in force at that
 * moment, so the list keeps the drawing order.
 */
#include "engine/draw/NullRenderer.h"

namespace tabby {

void NullRenderer::BeginFrame(int /*width*/, int /*height*/) {
    // The calls are dropped here and not in EndFrame, so they can still be read until the next
    // frame begins.
    _calls.clear();
    _clip.reset();
    ++_frames;
}

void NullRenderer::DrawSprite(const SpriteRequest& sprite, std::span<const Vertex> triangles) {
    Call& call = _calls.emplace_back();
    call.kind = Call::Kind::Sprite;
    call.clip = _clip;
    call.name = sprite.sprite;
    call.sprite = sprite;
    call.triangles.assign(triangles.begin(), triangles.end());
}

void NullRenderer::DrawTexture(const Texture& /*texture*/, std::span<const Vertex> triangles) {
    Call& call = _calls.emplace_back();
    call.kind = Call::Kind::Texture;
    call.clip = _clip;
    call.triangles.assign(triangles.begin(), triangles.end());
}

void NullRenderer::DrawText(const TextRequest& text, const std::array<Vec2, 4>& corners) {
    Call& call = _calls.emplace_back();
    call.kind = Call::Kind::Text;
    call.clip = _clip;
    call.name = text.content;
    call.text = text;
    call.corners = corners;
}

}  // namespace tabby
