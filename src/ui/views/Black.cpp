/*
 * Runs screen fades as tween sequences on the one overlay's canvas group. Each fade first stops
 * the one before it, sets the starting alpha, appends its tweens and ends with a shared step that
 * hides the overlay and calls back. That sequence is remembered so the next fade can stop it.
 */
#include "ui/views/Black.h"

#include "engine/animation/Sequence.h"
#include "engine/scene/Node.h"
#include "engine/scene/Tweens.h"
#include "engine/ui/CanvasGroup.h"

namespace tabby {

void Black::Awake() {
    GetNode()->SetActive(false);
}

void Black::Begin(float alpha) {
    // Two sequences would otherwise write the same alpha at once.
    if (Tween* running = s.Get()) {
        running->Kill();
    }
    GetNode()->SetActive(true);
    canvasGroup->SetAlpha(alpha);
}

void Black::AppendEnd(Sequence& sequence, std::function<void()> onFadeIn) {
    Weak<Node> node(GetNode());
    sequence.AppendCallback([node, onFadeIn = std::move(onFadeIn)] {
        if (Node* overlay = node.Get()) {
            // Hidden before the callback, so a fade started from onFadeIn is not hidden by this
            // one's ending.
            overlay->SetActive(false);
        }
        if (onFadeIn) {
            onFadeIn();
        }
    });
    s = &sequence;
}

void Black::FadeIn(float duration, std::function<void()> onFadeIn) {
    Black* black = Ins();
    if (black == nullptr) {
        return;
    }
    black->Begin(1);
    Sequence& sequence = Tweens::NewSequence();
    sequence.Append(Tweens::Fade(black->canvasGroup, 0, duration));
    black->AppendEnd(sequence, std::move(onFadeIn));
}

void Black::FadeOutIn(float duration, std::function<void()> onFadeOut,
                      std::function<void()> onFadeIn) {
    Black* black = Ins();
    if (black == nullptr) {
        return;
    }
    black->Begin(0);
    Sequence& sequence = Tweens::NewSequence();
    // With a duration of 1, black is reached at 0.5, where onFadeOut can swap what lies beneath
    // unseen.
    sequence.Append(Tweens::Fade(black->canvasGroup, 1, duration / 2));
    if (onFadeOut) {
        sequence.AppendCallback(std::move(onFadeOut));
    }
    sequence.Append(Tweens::Fade(black->canvasGroup, 0, duration / 2));
    black->AppendEnd(sequence, std::move(onFadeIn));
}

}  // namespace tabby
