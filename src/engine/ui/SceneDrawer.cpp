#include "engine/ui/SceneDrawer.h"

#include "engine/base/Log.h"
#include "engine/draw/DrawContext.h"
#include "engine/draw/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Screen.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/Graphic.h"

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
