/*
 * Keeps no state besides its two widgets: the fill and the level are read back from them, also
 * while SetProgress animates both.
 */
#include "ui/widgets/ExpProgress.h"

#include <string>

#include "engine/animation/Tween.h"
#include "engine/text/Culture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/widgets/LevelFill.h"

namespace tabby {

// Text that is not a number counts as level 0.
int ExpProgress::Level() const {
    return static_cast<int>(Culture::Invariant().ParseInt(leftText->Content()).value_or(0));
}

void ExpProgress::SetLevel(int level) {
    leftText->SetContent(std::to_string(level));
}

float ExpProgress::Value() const {
    return progress->FillAmount();
}

void ExpProgress::SetValue(float value) {
    progress->SetFillAmount(value);
}

// From level 3 with a fill of 0.5, a value of 2.25 passes 1 and 2 and ends at level 5 with a fill
// of 0.25. The time stays 1.2 s however many levels are passed.
void ExpProgress::SetProgress(float value, std::function<void()> onDone) {
    Weak<ExpProgress> self(this);
    TweenLevelFill(
        this, Value(), value, ANIMATION_SECONDS, [self](float fill) { self.Get()->SetValue(fill); },
        [self] {
            ExpProgress* bar = self.Get();
            bar->SetLevel(bar->Level() + 1);
        })
        .SetEase(Ease::Linear)
        .OnComplete([onDone = std::move(onDone)] {
            if (onDone) {
                onDone();
            }
        });
}

void ExpProgress::ClearProgress() {
    SetValue(0);
    SetLevel(1);
}

}  // namespace tabby
