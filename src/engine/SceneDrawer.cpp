/*
 * Draws one frame: the collected entries go to the renderer in the order given, between its begin
 * and end calls, sharing one context whose group alpha is set anew for each entry.
 */
#include "engine/SceneDrawer.h"

#include "engine/DrawContext.h"
#include "engine/DrawOrder.h"
#include "engine/Graphic.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/Screen.h"

namespace tabby {

void SceneDrawer::Draw(Renderer& renderer) {
    renderer.BeginFrame(Screen::Width(), Screen::Height());
    DrawContext context(renderer, Screen::Height(), Screen::Scale());
    for (const DrawEntry& entry : DrawOrder::Collect()) {
        context.SetGroupAlpha(entry.groupAlpha);
        if (entry.groupAlpha > 0) {
            entry.graphic->Draw(context);
        }
    }
    renderer.EndFrame();
}

}  // namespace tabby
