/*
 * Works out the score after a clearing pass and moves the level bar and the score text towards it.
 * AddScore gets the total from CalScore, starts both animations and stores the new score at once,
 * so the stored value runs ahead of the display. The multiplying level is read from the bar, not
 * from the score.
 */
#include "core/GameScoreAndLevel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/Block.h"
#include "core/BlockSet.h"
#include "core/Game.h"
#include "core/SaveData.h"
#include "data/ConfigController.h"
#include "data/Need.h"
#include "engine/scene/Tweens.h"
#include "engine/text/Culture.h"
#include "engine/ui/Text.h"
#include "ui/widgets/LevelProgress.h"

namespace tabby {

namespace {

constexpr float SCORE_COUNT_SECONDS = 0.3f;

int Cells(const BlockSet& blocks) {
    int cells = 0;
    for (const auto& block : blocks) {
        // A block that no longer exists counts for no cells.
        if (const Block* b = block.Get()) {
            cells += b->Length;
        }
    }
    return cells;
}

}  // namespace

int GameScoreAndLevel::CalScore(const BlockSet& blocks, int mul) const {
    // A long game stops at the largest score rather than wrapping to a negative one.
    std::int64_t points = static_cast<std::int64_t>(mul) * Cells(blocks) *
                          static_cast<std::int64_t>(_game.levelProgress->Level());
    // With score 100, multiplier 2, 6 cells and level 3, the result is 100 + 36 = 136.
    return static_cast<int>(std::min<std::int64_t>(_game.Data.Score + points, SaveData::MAX_SCORE));
}

bool GameScoreAndLevel::AddScore(const BlockSet& blocks, int mul) {
    LevelProgress* bar = _game.levelProgress;
    int oldLevel = bar->Level();
    int score = CalScore(blocks, mul);
    ScoreData newData = Need<ConfigController>("The round's score").GetScoreDataByScore(score);
    int newLevel = newData.level;
    Weak<LevelProgress> weakBar(bar);
    // The target includes the levels gained: going from level 2 to level 3 at progress 0.25 runs
    // the bar to 1.25. The callback then sets level 3 and puts the bar back to 0.25.
    bar->SetProgress(newData.progress + static_cast<float>(newLevel - oldLevel),
                     [weakBar, newData, oldLevel] {
                         if (LevelProgress* b = weakBar.Get()) {
                             b->SetLevel(newData.level);
                             if (oldLevel < newData.level) {
                                 b->SetValue(newData.progress);
                             }
                         }
                     });
    Text* text = _game.scoreText;
    // Counting starts from the number on display, which may be partway through an earlier count;
    // text that is no number starts from 0.
    float from = static_cast<float>(Culture::Invariant().ParseInt(text->Content()).value_or(0));
    Weak<Text> weakText(text);
    Tweens::To(
        from, static_cast<float>(score), SCORE_COUNT_SECONDS,
        [weakText](float value) { weakText.Get()->SetContent(std::to_string(std::lround(value))); },
        text);
    _game.Data.Score = score;
    return newLevel != oldLevel;
}

void GameScoreAndLevel::Clear() {
    _game.Data.Score = 0;
    _game.levelProgress->ClearProgress();
    // The last round's count-up must not write over the new score.
    Tweens::Kill(_game.scoreText);
    _game.scoreText->SetContent("0");
}

}  // namespace tabby
