/*
 * Restarts the scale and fade tweens on each show.
 */
#include "ui/views/TweenOnUIShow.h"

#include "engine/scene/Node.h"
#include "engine/scene/Tweens.h"
#include "engine/ui/CanvasGroup.h"

namespace tabby {

void TweenOnUIShow::OnUIShow(const UIArgs& /*args*/) {
    Node* node = GetNode();
    // A tween left from an earlier show would keep writing the scale. The group is a separate
    // tween target, so it needs its own Kill.
    Tweens::Kill(node);
    node->SetLocalScale({START_SCALE, START_SCALE});
    Tweens::Scale(node, {1, 1}, SECONDS).SetEase(Ease::OutBack);
    if (auto* group = node->GetComponent<CanvasGroup>()) {
        Tweens::Kill(group);
        group->SetAlpha(0);
        Tweens::Fade(group, 1, SECONDS);
    }
}

}  // namespace tabby
