#pragma once

#include <functional>

#include "data/ScoreData.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"

namespace tabby {

class ExpProgress;
class Node;
class Text;

// The end-of-round board: counts the score up, compares it with the last and
// the best round, runs the experience bar across the levels gained, then opens
// one reward dialog per level gained and, on some round counts, the rating
// prompt. The bookkeeping happened before; this board only shows it.
class EndBoard : public Component {
public:
    static constexpr float SCORE_COUNT_SECONDS = 1;
    static constexpr float AD_DELAY_SECONDS = 0.5f;
    static constexpr const char* FIRST_SHOW_KEY = "IsFirstInEndBoard";

    // --- Scene-assigned ----------------------------------------------------
    ExpProgress* expProgress = nullptr;
    Node* mask = nullptr;
    Node* newRecord = nullptr;
    Text* scoreText = nullptr;
    Text* bestScoreText = nullptr;
    Text* tip = nullptr;
    // Shows an interstitial advertisement (the flow's ad check).
    std::function<void()> checkAd;

    // Shows the round that ended: the experience before and after it, its
    // score, and the last and the best score before it.
    void OverAni(ScoreData oldData, ScoreData newData, int score, int lastScore, int bestScore);
    // When the end screen is shown: after a moment, and once the score has
    // counted up and the experience bar is back in place, an interstitial,
    // except the first time in the installation's life.
    void OnEndBoardShow();
    // When a reward dialog closes: the next level's reward, or after the last
    // the rating check.
    void OnRewardClose();
    // Asks for a rating at the 6th, 16th, 46th, 106th and 206th ended round,
    // until the player has rated.
    void CheckComment();
    void OnShareClick();

    // From OverAni until the rating check after the last reward: the board is
    // still counting, filling the bar or handing out rewards.
    bool IsShowingRound() const { return _showingRound; }
    // The experience level whose reward is shown next.
    int OldLevelCache() const { return _oldLevelCache; }

private:
    void CountScore(int score);
    void OnExperienceShown(ScoreData oldData, ScoreData newData, Vec2 barPosition);
    // Opens the reward for completing experience level `level`.
    void ShowReward(int level);
    Routine CheckAdLater();

    int _oldLevelCache = 0;
    bool _showingRound = false;
    // From OverAni until the experience bar is back in its place.
    bool _animating = false;
};

}  // namespace tabby
