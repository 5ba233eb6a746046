/*
 * Draws one frame by walking the entries of DrawOrder::Collect() in turn: group alpha first, then
 * the clip, then the graphic itself. World clips are turned into window rectangles on the way.
 */
#include "engine/ui/SceneDrawer.h"

#include "engine/base/Log.h"
#include "engine/draw/DrawContext.h"
#include "engine/draw/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Screen.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/Graphic.h"

namespace tabby {

namespace {

std::optional<Rect> ToWindow(const DrawContext& context, const std::optional<Rect>& world) {
    if (!world) {
        return std::nullopt;
    }
    // The window's y runs downward, so the world's top edge is the window's first row.
    Vec2 topLeft = context.ToWindow({world->x, world->y + world->height});
    float scale = context.PixelsPerUnit();
    return Rect{topLeft.x, topLeft.y, world->width * scale, world->height * scale};
}

}  // namespace

void SceneDrawer::Draw(Renderer& renderer) {
    renderer.BeginFrame(Screen::Width(), Screen::Height());
    DrawContext context(renderer, Screen::Height(), Screen::Scale());
    std::optional<Rect> clip;
    for (const DrawEntry& entry : DrawOrder::Collect()) {
        context.SetGroupAlpha(entry.groupAlpha);
        if (entry.groupAlpha <= 0) {
            continue;
        }
        // `clip` mirrors what the renderer was last given, so runs of entries under one clip cost
        // a single call. Leading entries without a clip make no call, which relies on a frame
        // starting unclipped.
        if (entry.clip != clip) {
            clip = entry.clip;
            renderer.SetClip(ToWindow(context, clip));
        }
        entry.graphic->Draw(context);
    }
    renderer.EndFrame();
}

}  // namespace tabby
