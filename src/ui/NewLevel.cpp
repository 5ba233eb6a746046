/*
 * Fills both texts, then runs one sequence on the banner's node: grow from half size, hold, hide,
 * call onClosed.
 */
#include "ui/NewLevel.h"

#include "engine/animation/Tweens.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "localization/LocalizedUtil.h"

namespace tabby {

void NewLevel::SetLevel(int level) {
    text1->SetContent(Format("{0}{1}!", LocalizedUtil::ToLocalized("pass"), level));
    text2->SetContent(Format("x {0}{1}", level, LocalizedUtil::ToLocalized("score")));
    Node* node = GetNode();
    Tweens::Kill(node);
    node->SetLocalScale({0.5f, 0.5f});
    // Weak, because the callback runs about 1.75 seconds later (0.25 growing, 1.5 held), when the
    // banner may be gone.
    Weak<NewLevel> self(this);
    Sequence& show = Tweens::NewSequence();
    show.Append(Tweens::Scale(node, {1, 1}, 0.25f).SetEase(Ease::OutBack))
        .AppendInterval(SHOW_SECONDS);
    show.AppendCallback([self] {
        if (NewLevel* banner = self.Get()) {
            // Hidden before onClosed runs, so the handler finds it already inactive.
            banner->GetNode()->SetActive(false);
            if (banner->onClosed) {
                banner->onClosed();
            }
        }
    });
}

}  // namespace tabby
