#include "ui/round/BeginFX.h"

#include "engine/animation/Motion.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "localization/LocalizedUtil.h"

namespace tabby {

void BeginFX::SetBest(int best) {
    // Before the first round ends there is no best to beat.
    if (best <= 0) {
        Destroy(GetNode());
        return;
    }
    scoreText->SetContent(LocalizedUtil::ToLocalized("best_score", best));
}

void BeginFX::Start() {
    Node* node = GetNode();
    Sequence& show = Tweens::NewSequence();
    // With reduced motion the banner stands at its size from the start.
    if (!Motion::Reduced()) {
        node->SetLocalScale({0.6f, 0.6f});
        show.Append(Tweens::Scale(node, {1, 1}, 0.3f).SetEase(Ease::OutBack));
    }
    show.AppendInterval(SHOW_SECONDS);
    if (auto* group = node->GetComponent<CanvasGroup>()) {
        show.Append(Tweens::Fade(group, 0, 0.4f));
    }
    Weak<Node> self(node);
    show.AppendCallback([self] { Destroy(self.Get()); });
}

}  // namespace tabby
