/*
 * Plays the end of a round as a chain of callbacks. OverAni starts the score count and the
 * experience bar; when the bar is full it slides back to its place, and then either the first
 * reward or the rating check follows. Each closing reward leads to the next through OnRewardClose
 * until the cached level catches up with the profile's. The ad check runs beside this as a routine
 * and waits only for the bar, not for the rewards.
 */
#include "ui/views/EndBoard.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "client/Client.h"
#include "client/NativeModule.h"
#include "data/ConfigController.h"
#include "data/GameError.h"
#include "data/Need.h"
#include "data/PublicDataController.h"
#include "engine/animation/Tween.h"
#include "engine/scene/Node.h"
#include "engine/scene/Tweens.h"
#include "engine/store/PreferenceStore.h"
#include "engine/text/Culture.h"
#include "engine/ui/Popup.h"
#include "engine/ui/Text.h"
#include "localization/LocalizedUtil.h"
#include "ui/audio/AudioManager.h"
#include "ui/dialogs/RewardDialog.h"
#include "ui/widgets/ExpProgress.h"

namespace tabby {

namespace {

constexpr float BAR_RETURN_DELAY = 0.2f;
constexpr float BAR_RETURN_SECONDS = 0.5f;
constexpr std::array<int, 5> RATING_ROUNDS = {6, 16, 46, 106, 206};

// The round that just ended is already counted in the rounds finished.
const char* RemarkKey(bool firstRound, int score, int lastScore) {
    // Comes before the comparisons, since a first round has no earlier score to be measured
    // against.
    if (firstRound) {
        return "end_text1";
    }
    if (lastScore < score) {
        return "end_text2";
    }
    if (score < lastScore) {
        return "end_text3";
    }
    return "end_text4";
}

}  // namespace

void EndBoard::OverAni(ScoreData oldData, ScoreData newData, int score, int lastScore,
                       int bestScore) {
    _showingRound = true;
    _animating = true;
    // Strictly greater, so equalling the best is not a new record.
    newRecord->SetActive(bestScore < score);
    // Must precede CountScore, which reads its starting number back from this text.
    scoreText->SetContent("0");
    CountScore(score);
    // Beside "New record!" the best is the score just made.
    bestScoreText->SetContent(LocalizedUtil::ToLocalized("best_score", std::max(bestScore, score)));
    bool firstRound = Need<PublicDataController>("The end board").finishGameTimes.Value() <= 1;
    tip->SetContent(LocalizedUtil::ToLocalized(RemarkKey(firstRound, score, lastScore)));
    mask->SetActive(true);
    _oldLevelCache = oldData.level;

    Node* bar = expProgress->GetNode();
    // The bar's own place is read before it moves to the origin, and is handed along so the bar
    // can return there.
    Vec2 barPosition = bar->AnchoredPosition();
    bar->SetAnchoredPosition({0, 0});
    expProgress->SetLevel(oldData.level);
    expProgress->SetValue(oldData.progress);
    if (oldData.level < newData.level) {
        AudioManager::PlaySfx("Audio/upgrade");
    }
    Weak<EndBoard> self(this);
    // Whole levels are added to the target: from level 3 at 0.4 to level 5 at 0.2 the bar runs
    // from 0.4 to 2.2, passing a full bar twice.
    expProgress->SetProgress(newData.progress + static_cast<float>(newData.level - oldData.level),
                             [self, oldData, newData, barPosition] {
                                 if (EndBoard* board = self.Get()) {
                                     board->OnExperienceShown(oldData, newData, barPosition);
                                 }
                             });
}

void EndBoard::CountScore(int score) {
    int from = static_cast<int>(Culture::Invariant().ParseInt(scoreText->Content()).value_or(0));
    Weak<Text> text(scoreText);
    Tweens::To(
        static_cast<float>(from), static_cast<float>(score), SCORE_COUNT_SECONDS,
        [text](float value) { text.Get()->SetContent(std::to_string(std::lround(value))); },
        scoreText);
}

void EndBoard::OnExperienceShown(ScoreData oldData, ScoreData newData, Vec2 barPosition) {
    bool levelRose = oldData.level < newData.level;
    expProgress->SetLevel(newData.level);
    if (levelRose) {
        // The run ended on a total such as 2.2, counted from the old level; beside the new level
        // only the 0.2 within it applies.
        expProgress->SetValue(newData.progress);
    }
    mask->SetActive(false);
    Weak<EndBoard> self(this);
    Tweens::AnchorPos(expProgress->GetNode(), barPosition, BAR_RETURN_SECONDS)
        .SetDelay(BAR_RETURN_DELAY)
        .OnComplete([self, levelRose, oldData] {
            EndBoard* board = self.Get();
            if (board == nullptr) {
                return;
            }
            // Lets the waiting ad check go on, while _showingRound stays set until CheckComment.
            board->_animating = false;
            if (levelRose) {
                board->ShowReward(oldData.level);
            } else {
                board->CheckComment();
            }
        });
}

// Throws GameError when the level has no configured row. Going from level 3 to 5 needs rows 3 and
// 4, since a row belongs to the level completed, not the one reached.
void EndBoard::ShowReward(int level) {
    const auto& rewards = Need<ConfigController>("The end board").outLevelDataMap;
    auto found = rewards.find(level);
    if (found == rewards.end()) {
        throw GameError("No reward for completing experience level " + std::to_string(level) +
                        ": give \"out_level\" a row for every level below the last");
    }
    OutLevelData reward = found->second;
    Popup::Show("Reward");
    if (Popup* popup = Popup::Find("Reward")) {
        if (auto* dialog = popup->GetNode()->GetComponent<RewardDialog>()) {
            // The dialog is given the level reached: completing 3 announces 4.
            dialog->Set(level + 1, reward.toolType, reward.count);
        }
    }
    // Moves on to the next level owed, which OnRewardClose compares with the current one. From 3
    // to 5, reward 3 leaves 4 here, reward 4 leaves 5, and the next close ends the chain.
    _oldLevelCache += 1;
}

void EndBoard::OnRewardClose() {
    int exp = Need<PublicDataController>("The end board").exp.Value();
    // Worked out afresh from the profile's experience, which already includes this round.
    int current = Need<ConfigController>("The end board").GetOutScoreDataByScore(exp).level;
    if (_oldLevelCache >= current) {
        CheckComment();
    } else {
        ShowReward(_oldLevelCache);
    }
}

void EndBoard::CheckComment() {
    // Cleared before the early returns, so the round counts as shown whether or not a prompt
    // opens.
    _showingRound = false;
    PublicDataController& profile = Need<PublicDataController>("The rating check");
    if (profile.isClickRateUs.Value()) {
        return;
    }
    for (int rounds : RATING_ROUNDS) {
        // Only an exact match prompts: at 16 rounds it opens, at 17 it does not.
        if (profile.finishGameTimes.Value() == rounds) {
            Popup::Show("Comment");
            return;
        }
    }
}

void EndBoard::OnEndBoardShow() {
    StartRoutine(CheckAdLater());
}

Routine EndBoard::CheckAdLater() {
    co_await Wait(AD_DELAY_SECONDS);
    // The player sees the score counted up and the bar filled first.
    while (_animating) {
        co_await NextFrame();
    }
    PreferenceStore& prefs = PreferenceStore::Default();
    // Only the key's presence matters; the text stored under it is never read here.
    if (prefs.HasKey(FIRST_SHOW_KEY)) {
        if (checkAd) {
            checkAd();
        }
    } else {
        prefs.SetString(FIRST_SHOW_KEY, FIRST_SHOW_KEY);
    }
}

void EndBoard::OnShareClick() {
    Client* client = Client::Ins();
    if (client == nullptr || client->Native == nullptr) {
        return;
    }
    client->Native->Share(LocalizedUtil::ToLocalized("share"), "", client->Config.ShareURL);
}

}  // namespace tabby
