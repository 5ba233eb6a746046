/*
 * Fills the home board from the saved profile and passes its button clicks on to popups, the
 * native module or the daily callback. The texts are not bound to the data: they change only when
 * UpdateLevel runs, so it has to be called each time the screen appears. Start settles just the
 * more-games button.
 */
#include "ui/views/MainBoard.h"

#include <optional>
#include <string>

#include "client/Client.h"
#include "client/NativeModule.h"
#include "data/ConfigController.h"
#include "data/Need.h"
#include "data/PublicDataController.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/time/TimeUtil.h"
#include "engine/ui/Popup.h"
#include "engine/ui/Text.h"
#include "localization/LocalizedUtil.h"
#include "ui/widgets/LevelProgress.h"
#include "ui/widgets/NativeBridge.h"

namespace tabby {

namespace {

constexpr const char* USER = "The home board";

}  // namespace

void MainBoard::Start() {
    Client* client = Client::Ins();
    // With no client the button stays hidden.
    isShowMoreGameBtn = client != nullptr && client->Config.SupportMoreGame;
    moreGameBtn->SetActive(isShowMoreGameBtn);
}

void MainBoard::UpdateLevel() {
    int exp = Need<PublicDataController>(USER).exp.Value();
    // The level and the bar's fill are both derived from total experience, so neither can disagree
    // with the other.
    ScoreData data = Need<ConfigController>(USER).GetOutScoreDataByScore(exp);
    expProgress->SetLevel(data.level);
    expProgress->SetValue(data.progress);
    int best = Need<PublicDataController>(USER).bestScore.Value();
    // A best score of 0 counts as none yet, and the text is hidden rather than showing a zero.
    bestText->GetNode()->SetActive(best != 0);
    if (best != 0) {
        bestText->SetContent(LocalizedUtil::ToLocalized("best_score", best));
    }
    UpdateDaily();
}

// Builds one line from up to two parts: today's best, then the streak. Either may stand alone, and
// an empty line hides the plate.
void MainBoard::UpdateDaily() {
    const PlayStats& stats = Need<PublicDataController>(USER).Stats();
    int today = PlayStats::LocalDate(TimeUtil::Timestamp());
    std::string line;
    // Tests whether there is a best for today, not its size, so a best of 0 would still be shown.
    if (std::optional<int> best = stats.DailyBestOn(today)) {
        line = LocalizedUtil::ToLocalized("daily_today", *best);
    }
    if (int streak = stats.StreakOn(today); streak > 0) {
        // The gap is added only after a first part, so a streak alone starts at the edge.
        line += (line.empty() ? "" : "   ") + LocalizedUtil::ToLocalized("daily_streak", streak);
    }
    dailyText->SetContent(line);
    // The plate is the text's parent, so hiding it takes the background along with the words.
    dailyText->GetNode()->Parent()->SetActive(!line.empty());
}

void MainBoard::OnDailyClick() {
    if (onDaily) {
        onDaily();
    }
}

void MainBoard::OnSettingClick() {
    Popup::Show("Setting");
}

void MainBoard::OnCommentClick() {
    Popup::Show("Comment");
}

void MainBoard::OnRankClick() {
    // Without a native module the click does nothing.
    if (NativeModule* native = NativeBridge()) {
        native->ShowLeaderboard("");
    }
}

void MainBoard::OnShareClick() {
    if (NativeModule* native = NativeBridge()) {
        native->Share(LocalizedUtil::ToLocalized("share"), "", Client::Ins()->Config.ShareURL);
    }
}

void MainBoard::OnStatsClick() {
    Popup::Show("Stats");
}

void MainBoard::OnMoreGameClick() {
    if (NativeModule* native = NativeBridge()) {
        native->MoreGame();
    }
    // Logged whether or not a native module took the request.
    Log::Info("moreGame");
}

}  // namespace tabby
