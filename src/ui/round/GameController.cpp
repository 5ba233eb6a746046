/*
 * Leads the player between tutorial, resumed round, new round, daily board and home, and books a
 * round's result into the profile. The start methods clear the tally and set _dailyDate, listeners
 * on the round add to the tally, and RecordRound uses up both. The profile's isFinishGame is false
 * while an ordinary round is in play; the tutorial and daily boards keep it true, and _dailyDate
 * other than 0 marks a daily board instead. A round is recorded either when it ends or when it is
 * left, and the reset afterwards keeps it from counting twice.
 */
#include "ui/round/GameController.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "client/AdsModule.h"
#include "client/Client.h"
#include "client/NativeModule.h"
#include "core/ClearPass.h"
#include "core/Game.h"
#include "core/ToolUse.h"
#include "data/ConfigController.h"
#include "data/GameError.h"
#include "data/Need.h"
#include "data/OutLevelData.h"
#include "data/PlayStats.h"
#include "data/PublicDataController.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Node.h"
#include "engine/store/SaveStore.h"
#include "engine/time/TimeUtil.h"
#include "engine/ui/FlowGraph.h"
#include "localization/LocalizedUtil.h"
#include "ui/audio/AudioManager.h"
#include "ui/audio/AudioPlayer.h"
#include "ui/round/GameBoard.h"
#include "ui/widgets/NativeBridge.h"

namespace tabby {

namespace {

constexpr const char* USER = "The game flow";

// Does nothing when there is no audio manager or no music source.
void MuteMusic(bool mute) {
    if (AudioManager* audio = AudioManager::Ins()) {
        if (AudioSource* source = audio->MusicPlayer->Source()) {
            source->SetMute(mute);
        }
    }
}

}  // namespace

void GameController::Awake() {
    _flow = GetNode()->GetComponent<FlowGraph>();
    if (_flow == nullptr) {
        throw GameError("GameController needs a FlowGraph on its own node; add it first");
    }
}

void GameController::Start() {
    PublicDataController& profile = Need<PublicDataController>(USER);
    // Spending gems lowers the count and stays silent.
    _gemListener = profile.gemCount.OnValueChange.Add([](int oldValue, int newValue) {
        if (newValue > oldValue) {
            AudioManager::PlaySfx("Audio/getGem");
        }
    });
    _bestListener = profile.bestScore.OnValueChange.Add([](int oldValue, int newValue) {
        if (newValue > oldValue) {
            if (NativeModule* native = NativeBridge()) {
                native->ReportLeaderboard("BestScore", std::to_string(newValue));
            }
        }
    });
    WatchRound();
}

void GameController::WatchRound() {
    if (gameBoard == nullptr || gameBoard->Game == nullptr) {
        return;
    }
    // OnDestroy does not remove these listeners, so they hold the controller weakly and do nothing
    // once it is gone.
    Weak<GameController> self(this);
    gameBoard->Game->passCleared.Add([self](const ClearPass& pass) {
        if (GameController* controller = self.Get()) {
            // Rows add up while the combo keeps its highest: passes of 2 rows at combo 1 and 1 row
            // at combo 2 leave 3 rows and a longest combo of 2.
            controller->_tally.rowsCleared += pass.rows;
            controller->_tally.longestCombo = std::max(controller->_tally.longestCombo, pass.combo);
        }
    });
    gameBoard->Game->toolApplied.Add([self](const ToolUse&) {
        if (GameController* controller = self.Get()) {
            controller->_tally.toolsUsed += 1;
        }
    });
}

void GameController::NewTally() {
    _tally = RoundRecord{};
}

void GameController::OnDestroy() {
    // Uses Ins rather than Need, since the profile may be gone before the controller. The tokens
    // are empty if Start never ran.
    if (PublicDataController* profile = PublicDataController::Ins()) {
        if (_gemListener) {
            profile->gemCount.OnValueChange.Remove(*_gemListener);
        }
        if (_bestListener) {
            profile->bestScore.OnValueChange.Remove(*_bestListener);
        }
    }
}

Game& GameController::Round() const {
    if (gameBoard == nullptr || gameBoard->Game == nullptr) {
        throw GameError(
            "GameController needs the in-round board and its round controller; the "
            "scene must assign gameBoard");
    }
    return *gameBoard->Game;
}

std::string GameController::LeaveNote() const {
    // The board is tested here so that Round below cannot throw; outside a round the text for a
    // kept game is used.
    bool inRound = _flow->Current() == GAME && gameBoard != nullptr && gameBoard->Game != nullptr;
    if (inRound && (Round().GetStartType() == StartType::Tutorial)) {
        return LocalizedUtil::T("desktop_quit_tutorial");
    }
    return LocalizedUtil::T(inRound ? "desktop_quit_body" : "desktop_quit_kept");
}

void GameController::GoTo(const char* name) {
    _flow->GoTo(name);
}

void GameController::Trigger(const std::string& eventId,
                             const std::vector<StatParam>& params) const {
    if (statTrigger) {
        statTrigger(eventId, params);
    }
}

void GameController::OnStart() {
    // Until the tutorial is finished the player goes straight into it, without passing the home
    // screen.
    if (!Need<PublicDataController>(USER).isFinishTutorial.Value()) {
        GoTo(GAME);
        StartTutorial();
        return;
    }
    ResumeOrHome();
}

void GameController::ResumeOrHome() {
    Game& round = Round();
    if (round.Data.CanRecover()) {
        GoTo(GAME);
        round.Recover();
    } else {
        GoTo(MAIN);
    }
}

void GameController::StartGame() {
    // Cleared before the round starts, so that nothing from the previous round counts for this
    // one.
    NewTally();
    _dailyDate = 0;
    // The round that ended is written over in the same step, so that it is
    // never resumed in place of the new one.
    SaveStore::Transaction start(SaveStore::Default());
    Need<PublicDataController>(USER).isFinishGame.SetValue(false);
    Round().StarGame();
    Trigger("开始一局", {});
}

void GameController::StartDaily() {
    StartDaily(PlayStats::LocalDate(TimeUtil::Timestamp()));
}

void GameController::StartDaily(int date) {
    NewTally();
    _dailyDate = date;
    SaveStore::Transaction start(SaveStore::Default());
    // Finished as far as resuming goes: a daily board that is left stays left.
    Need<PublicDataController>(USER).isFinishGame.SetValue(true);
    // The seed must be set before the round starts: the same date gives the same random sequence
    // for the board to draw from.
    Random::Seed(static_cast<std::uint64_t>(date));
    Round().StarGame();
    Trigger("开始一局", {});
}

void GameController::RestartGame() {
    // A daily board starts again as the same day's board.
    int daily = _dailyDate;
    // Recording the round sets _dailyDate to 0, so the date has to be copied before this call.
    CountLeftRound();
    if (daily != 0) {
        StartDaily(daily);
    } else {
        StartGame();
    }
}

void GameController::BackHall() {
    // Must come before the flag is set: an ordinary round already marked finished would be taken
    // as counted and go unrecorded.
    CountLeftRound();
    Need<PublicDataController>(USER).isFinishGame.SetValue(true);
    Round().Clear();
}

void GameController::CountLeftRound() {
    PublicDataController& profile = Need<PublicDataController>(USER);
    // A daily board is never resumable, so its being in play is its own.
    bool inPlay = !profile.isFinishGame.Value() || _dailyDate != 0;
    // After OverGame the flag is true and the date 0, so restarting or going home from there
    // records nothing more. The tutorial never counts.
    if (inPlay && !(Round().GetStartType() == StartType::Tutorial)) {
        RecordRound();
    }
}

void GameController::ReliveGame() {
    Round().ReliveGame();
    // Set after the relive, so that a daily board stays closed to resuming whatever the relive did
    // to the flag.
    if (_dailyDate != 0) {
        Need<PublicDataController>(USER).isFinishGame.SetValue(true);
    }
}

void GameController::StartTutorial() {
    NewTally();
    _dailyDate = 0;
    Need<PublicDataController>(USER).isFinishGame.SetValue(true);
    Round().StartTutorial();
}

// Starts no new board: the round of the tutorial carries on as an ordinary one. The flags and the
// round's save go into one transaction, and the start type changes before the save.
void GameController::FinishTutorial() {
    SaveStore::Transaction finish(SaveStore::Default());
    PublicDataController& profile = Need<PublicDataController>(USER);
    profile.isFinishTutorial.SetValue(true);
    profile.isFinishGame.SetValue(false);
    Game& round = Round();
    round.SetStartType(StartType::New);
    round.UpdateAndSave();
}

void GameController::OverGame() {
    AudioManager::PlaySfx("gameOver");
    // Recorded before the ending plays, so the result is already booked if the game is closed
    // meanwhile. The callback gets its own copy, because the profile and the tally have moved on
    // by then.
    EndedRound ended = RecordRound();
    Weak<GameController> self(this);
    Round().Over([self, ended] {
        GameController* controller = self.Get();
        if (controller == nullptr) {
            return;
        }
        controller->_flow->SendEvent(GAME_OVER);
        if (controller->endBoardOverAni) {
            controller->endBoardOverAni(ended.oldData, ended.newData, ended.score, ended.lastScore,
                                        ended.bestScore);
        }
    });
}

// Works in two steps: it first reads the old values and works out the new ones, then writes them
// in one transaction. The returned record holds the scores as they were before, so the end screen
// can compare them with the new one.
GameController::EndedRound GameController::RecordRound() {
    PublicDataController& profile = Need<PublicDataController>(USER);
    const ConfigController& config = Need<ConfigController>(USER);
    EndedRound ended;
    ended.score = Round().Data.Score;
    ended.bestScore = profile.bestScore.Value();
    ended.lastScore = profile.lastScore.Value();
    int roundLevel = config.GetScoreDataByScore(ended.score).level;
    // A round that never left level 1 earns no experience.
    int gain = roundLevel == 1 ? 0 : roundLevel;
    // Only computes the sum; it is stored in the transaction below. A round that reached level 3
    // with 10 experience before gives 13.
    int exp = profile.exp.Plus(gain);
    ended.oldData = config.GetOutScoreDataByScore(profile.exp.Value());
    ended.newData = config.GetOutScoreDataByScore(exp);
    std::vector<OutLevelData> rewards;
    // A reward belongs to the level completed, not the one reached: going from level 2 to 4 gives
    // those of 2 and 3. They are gathered before the writing starts, so a missing entry throws
    // while the profile is still untouched.
    for (int level = ended.oldData.level; level < ended.newData.level; ++level) {
        auto reward = config.outLevelDataMap.find(level);
        if (reward == config.outLevelDataMap.end()) {
            throw GameError("No reward for completing experience level " + std::to_string(level) +
                            "; the configuration's \"out_level\" must give one for every level "
                            "below the last");
        }
        rewards.push_back(reward->second);
    }
    {
        // The round's experience and the rewards it earns, together.
        SaveStore::Transaction over(SaveStore::Default());
        profile.finishGameTimes.Add(1);
        profile.exp.SetValue(exp);
        // An equal score is no new best, so it sets off no leaderboard report.
        if (ended.bestScore < ended.score) {
            profile.bestScore.SetValue(ended.score);
        }
        for (const OutLevelData& reward : rewards) {
            GiveLevelReward(reward);
        }
        profile.lastScore.SetValue(ended.score);
        profile.isFinishGame.SetValue(true);
        if (roundRecorder) {
            // The tally holds only what the listeners counted; score, level and date are filled in
            // on a copy.
            RoundRecord record = _tally;
            record.score = ended.score;
            record.level = roundLevel;
            record.dailyDate = _dailyDate;
            roundRecorder(record);
        }
    }
    Trigger("结束一局", {{"level", std::to_string(roundLevel)},
                         {"hints", static_cast<long long>(Round().Hints())}});
    // Together with the finished flag, this makes CountLeftRound pass over the round from now on.
    NewTally();
    _dailyDate = 0;
    return ended;
}

// Runs inside the transaction of RecordRound. Gems go through the counter's own event, so the gem
// sound plays for them, and only they are reported as a statistic.
void GameController::GiveLevelReward(const OutLevelData& reward) {
    PublicDataController& profile = Need<PublicDataController>(USER);
    if (reward.toolType != ToolType::Gem) {
        profile.AddTools(reward.toolType, reward.count);
        return;
    }
    profile.gemCount.Add(reward.count);
    Trigger("获取宝石",
            {{"way", std::string("升级奖励")}, {"count", static_cast<long long>(reward.count)}});
}

void GameController::CheckAd() {
    ShowInterstitial("endGame");
    Log::Info("ShowInter...");
}

// The first callback mutes the music and the second brings it back. Without a client or its ads
// module neither is registered and the music is left alone. They capture nothing, so they do not
// depend on a controller that still exists.
void GameController::ShowInterstitial(const std::string& placement) {
    Client* client = Client::Ins();
    if (client == nullptr || client->Ads == nullptr) {
        return;
    }
    client->Ads->ShowInter(
        placement, [](const std::shared_ptr<JObject>&) { MuteMusic(true); },
        [](const std::shared_ptr<JObject>&) { MuteMusic(false); });
}

}  // namespace tabby
