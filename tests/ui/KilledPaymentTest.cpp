#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "KillPoints.h"
#include "core/Block.h"
#include "core/Game.h"
#include "core/GameGameData.h"
#include "core/Grids.h"
#include "core/GridsBlockController.h"
#include "core/NextTip.h"
#include "core/SaveData.h"
#include "data/PublicDataController.h"
#include "engine/base/Paths.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Popup.h"
#include "ui/EconomyFixture.h"
#include "ui/GameFlowFixture.h"
#include "ui/dialogs/GemStoreDialog.h"
#include "ui/dialogs/ReliveDialog.h"
#include "ui/round/GameBoard.h"
#include "ui/round/GameController.h"
#include "ui/scenes/GemDialogs.h"
#include "ui/widgets/AdGemTimer.h"

namespace tabby::test {
namespace {

namespace fs = std::filesystem;

// The game played up to a payment, in a program that a test kills at each
// write (see KillPoints.h). Each role ends once what was paid for is stored.
class Payments : public GameFlowTest {
public:
    void TestBody() override {}

    // A round one turn from its second death, with gems for the gem relive.
    int ReliveForGems() {
        if (!StartRound()) {
            return 1;
        }
        profile->gemCount.SetValue(150);
        DieNextTurn();
        game->Data.ReliveCount = 1;
        Popup* offer = Popup::Find("Relive");
        if (!runner.RunUntil([&] { return offer->IsShown(); }, 600)) {
            return 1;
        }
        ArmKill();
        offer->GetNode()->GetComponent<ReliveDialog>()->OnContinueClick();
        // The relived round settles and saves its first turn.
        return WaitForMoves() ? 0 : 1;
    }

    // A move that drops a cat into the last free cell of row 0, beside a gem
    // block: the clear wins gems.
    int ClearGemBlock() {
        if (!StartRound()) {
            return 1;
        }
        Grids& grids = *game->grids;
        grids.Clear();
        Put(1, 4, {0, 0});
        Put(2, 3, {4, 0})->SetIsGemBlock(true);
        Put(3, 1, {6, 1});
        Put(4, 1, {0, 1});
        game->nextTip->SetConfig({{0, 1}});
        runner.Step();
        ArmKill();
        Slide({6, 1}, {7, 1});
        runner.Step();
        return WaitForMoves() ? 0 : 1;
    }

    int UseTool() {
        if (!StartRound()) {
            return 1;
        }
        profile->tool1Count.SetValue(2);
        ArmKill();
        if (!board->OnToolClick(ToolType::Tool1)) {
            return 1;
        }
        return WaitForMoves() ? 0 : 1;
    }

    int BuyTools() {
        profile->gemCount.SetValue(150);
        board->setGemStoreTool(ToolType::Tool2);
        Popup::Show("GemStore");
        runner.Run(2);
        ArmKill();
        Popup::Find("GemStore")->GetNode()->GetComponent<GemStoreDialog>()->OnGemButtonClick();
        return 0;
    }

    // The end of a round whose experience takes the player up a level, which
    // pays its reward.
    int EndRoundWithRewards() {
        controller->GoTo(GameController::GAME);
        game->Data.Score = ScoreForLevel(4);
        ArmKill();
        controller->OverGame();
        return 0;
    }

private:
    bool StartRound() {
        controller->GoTo(GameController::GAME);
        controller->StartGame();
        return WaitForMoves();
    }
    Block* Put(int type, int length, Coord head) {
        Grids& grids = *game->grids;
        return grids.blockController->PutBlcoks(grids.GetBlockPrefab(type, length), head);
    }
};

class FreeGems : public EconomyFixture {
public:
    void TestBody() override {}

    int Claim() {
        StartClient();
        AdGemTimer* timer = BuildAdGemTimer(canvas, {300, 0}, canvas);
        runner.Step();
        ArmKill();
        timer->OnClick();
        WatchVideo();
        return 0;
    }
};

template <class Fixture>
int Play(int (Fixture::*role)()) {
    Paths::SetDataDir(KillRunDir());
    Fixture fixture;
    return (fixture.*role)();
}

const ChildRole reliveRole("relive-for-gems", [] { return Play(&Payments::ReliveForGems); });
const ChildRole gemBlockRole("clear-gem-block", [] { return Play(&Payments::ClearGemBlock); });
const ChildRole toolRole("use-tool", [] { return Play(&Payments::UseTool); });
const ChildRole storeRole("buy-tools", [] { return Play(&Payments::BuyTools); });
const ChildRole rewardRole("round-rewards", [] { return Play(&Payments::EndRoundWithRewards); });
const ChildRole freeGemsRole("free-gems", [] { return Play(&FreeGems::Claim); });

// What a killed run left under `keys`, each as its kind and value; the saved
// round as its relive count and whether a relive cleared its rows 3 to 9.
Snapshot Stored(const fs::path& dir, const std::vector<std::string>& keys) {
    Snapshot values;
    auto store = SaveStore::Open(dir / SaveStore::DEFAULT_FILE_NAME);
    for (const std::string& key : keys) {
        SqliteDatabase::Statement query(store->Database(),
                                        "SELECT kind || ':' || value FROM entries WHERE key = ?1");
        query.Bind(1, key);
        values[key] = query.Step() ? query.Text(0) : "none";
        // A time read from the clock differs from one run to the next.
        if (key == "last_ad_gem_time" && values[key] != "long:0") {
            values[key] = "a claim's time";
        }
    }
    if (store->KeyExists(GameGameData::SAVE_KEY)) {
        SaveData round = SaveData::FromJsonText(store->LoadRecord(GameGameData::SAVE_KEY));
        bool cleared = true;
        for (const auto& [cell, data] : round.gridDatas) {
            cleared = cleared && (cell.y < 3 || !data.isUse);
        }
        values[GameGameData::SAVE_KEY] = "relives " + std::to_string(round.reliveCount) +
                                         (cleared ? ", rows 3 up clear" : ", rows 3 up used") +
                                         ", score " + std::to_string(round.score) + ", " +
                                         std::to_string(round.blockDatas.size()) + " blocks";
    }
    return values;
}

struct PaymentCase {
    const char* role;
    std::vector<std::string> keys;
    // What the whole payment left: checked beyond its being whole.
    Snapshot paid;
};

TEST(KilledPaymentTest, AKillAtAnyWriteKeepsThePaymentAndWhatItBoughtOrNeither) {
    const PaymentCase cases[] = {
        {"relive-for-gems",
         {"gem_count", "tool1_count", "tool2_count", "tool3_count", "is_finish_game"},
         // Paid once, and the round resumes relived rather than at its death.
         {{"gem_count", "int:50"}, {"is_finish_game", "bool:0"}}},
        // The gems a clear wins go with the board the clear leaves.
        {"clear-gem-block", {"gem_count", "today_merge_count"}, {{"gem_count", "int:63"}}},
        // The tool spent goes with the board the tool leaves.
        {"use-tool", {"tool1_count"}, {{"tool1_count", "int:1"}}},
        {"buy-tools",
         {"gem_count", "tool2_count"},
         {{"gem_count", "int:90"}, {"tool2_count", "int:1"}}},
        {"round-rewards",
         {"exp", "finish_game_times", "best_score", "lastScore", "is_finish_game", "gem_count",
          "tool1_count", "tool2_count", "tool3_count"},
         {{"finish_game_times", "int:1"},
          {"exp", "int:4"},
          {"tool2_count", "int:1"},
          {"is_finish_game", "bool:1"}}},
        {"free-gems",
         {"gem_count", "last_ad_gem_time"},
         {{"gem_count", "int:" + std::to_string(60 + AdGemTimer::GEMS_PER_VIDEO)}}},
    };
    for (const PaymentCase& c : cases) {
        SCOPED_TRACE(c.role);
        Snapshot last;
        int points = ExpectAllOrNothingAtEveryKill(
            c.role, Paths::DataDir(),
            [&](const fs::path& dir) { return last = Stored(dir, c.keys); });
        EXPECT_GE(points, 1);
        for (const auto& [key, value] : c.paid) {
            EXPECT_EQ(last[key], value) << key;
        }
        if (std::string(c.role) == "relive-for-gems") {
            // Paid once: the round resumes relived, not at its death.
            EXPECT_EQ(last[GameGameData::SAVE_KEY].rfind("relives 2, rows 3 up clear,", 0), 0u)
                << last[GameGameData::SAVE_KEY];
        }
        ::testing::Test::RecordProperty(c.role, points);
    }
}

}  // namespace
}  // namespace tabby::test
