/*
 * Drives a level bar with the current level in the left text and the next in the right. Fill
 * changes go through SetValue, which also recolours both numbers. The level is stored only in the
 * texts.
 */
#include "ui/widgets/LevelProgress.h"

#include "engine/scene/Tweens.h"
#include "engine/text/Culture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/widgets/LevelFill.h"
#include "ui/widgets/Palette.h"

namespace tabby {

namespace {

constexpr float OUTLINE_WIDTH = 2;

}  // namespace

float LevelProgress::Value() const {
    return progress->FillAmount();
}

void LevelProgress::SetValue(float value) {
    progress->SetFillAmount(value);
    // A number counts as covered once the fill passes its threshold: at 0.5 only the left one is
    // white and outlined, at 0.9 both are.
    Paint(leftText, static_cast<double>(value) > 0.021);
    Paint(rightText, value > 0.88f);
}

void LevelProgress::Paint(Text* text, bool covered) {
    text->SetColor(covered ? Color::White() : Palette::LEVEL_DIM);
    text->SetOutline(Palette::LEVEL_OUTLINE, covered ? OUTLINE_WIDTH : 0);
}

int LevelProgress::Level() const {
    return static_cast<int>(Culture::Invariant().ParseInt(leftText->Content()).value_or(0));
}

void LevelProgress::SetLevel(int level) {
    leftText->SetContent(std::to_string(level));
    rightText->SetContent(std::to_string(level + 1));
}

void LevelProgress::ClearProgress() {
    // Killed first: a running animation would write its own fill over the zero at its next step,
    // and could still raise the level.
    Tweens::Kill(this);
    SetValue(0);
    leftText->SetContent("1");
    rightText->SetContent("2");
}

// From level 4 at 0.9, a value of 1.3 ends with 5 and 6 in the texts and a fill of 0.3; once the
// fill wraps, the right number is dim again.
void LevelProgress::SetProgress(float value, std::function<void()> onDone) {
    Weak<LevelProgress> self(this);
    TweenLevelFill(
        this, Value(), value, ANIMATION_SECONDS, [self](float fill) { self.Get()->SetValue(fill); },
        [self] {
            LevelProgress* bar = self.Get();
            bar->SetLevel(bar->Level() + 1);
        })
        .OnComplete([onDone = std::move(onDone)] {
            if (onDone) {
                onDone();
            }
        });
}

}  // namespace tabby
