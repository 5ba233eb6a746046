/*
 * Shows messages on a single tip element, which is spawned when none exists and afterwards only
 * switched on and off.
 */
#include "ui/widgets/CommonTip.h"

#include "data/Need.h"
#include "engine/animation/Sequence.h"
#include "engine/scene/Node.h"
#include "engine/scene/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "ui/views/ModTip.h"

namespace tabby {

void CommonTip::Show(const std::string& text) {
    if (Ins() == nullptr) {
        Need<ModTip>("A common tip").Spawn("UI/CommonTip");
    }
    // After a spawn the tip must already be registered, since it is looked up at once.
    Need<CommonTip>("A common tip").Display(text);
}

void CommonTip::Display(const std::string& text) {
    Node* node = GetNode();
    node->SetActive(true);
    Content->SetContent(text);
    canvasGroup->SetAlpha(0);
    // The old sequence ends by switching the node off; left running, it would hide the new message
    // partway through its 2.0 seconds (0.2 + 1.2 + 0.6).
    if (Tween* running = se.Get()) {
        running->Kill();
    }
    // Tips answer the player's taps, also while a dialog holds the game's time.
    Sequence& sequence = Tweens::NewSequence();
    sequence.Append(Tweens::Fade(canvasGroup, 1, FADE_IN_SECONDS))
        .AppendInterval(STAY_SECONDS)
        .Append(Tweens::Fade(canvasGroup, 0, FADE_OUT_SECONDS));
    Weak<Node> weak(node);
    sequence.AppendCallback([weak] {
        if (Node* tip = weak.Get()) {
            tip->SetActive(false);
        }
    });
    sequence.SetTimeMode(TimeMode::Unscaled);
    se = &sequence;
}

}  // namespace tabby
