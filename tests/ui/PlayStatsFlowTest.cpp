/*
 * Drives whole rounds, raw gem events and the home board's statistics popup, and checks that they
 * all agree with the counts in the profile. A round adds its record to those counts when it ends,
 * gem events add to them as they fire, and the popup shows them as text and as bars. The counts
 * are compared with their saved record too, so a round that is counted but not stored fails.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFlowFixture.h"
#include "client/StatEvent.h"
#include "data/PlayStats.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Popup.h"
#include "engine/ui/Text.h"
#include "ui/dialogs/StatsDialog.h"

namespace tabby::test {
namespace {

class PlayStatsFlowTest : public GameFlowTest {
protected:
    // A board on which sliding the cat in row 1 to the right fills row 0.
    void LayOutOneClear() {
        // Row 0 holds a block of four in columns 0 to 3 and one of three in columns 4 to 6, which
        // leaves only column 7 open. The single cat rests on column 6, and once slid to column 7
        // it drops into the gap.
        Grids& grids = *game->grids;
        grids.Clear();
        grids.blockController->PutBlcoks(grids.GetBlockPrefab(1, 4), {0, 0});
        grids.blockController->PutBlcoks(grids.GetBlockPrefab(2, 3), {4, 0});
        grids.blockController->PutBlcoks(grids.GetBlockPrefab(3, 1), {6, 1});
    }

    const std::string& Shown(const char* row) {
        return Find(std::string("Popups/StatsDialog/") + row + "/Value")
            ->GetComponent<Text>()
            ->Content();
    }
};

TEST_F(PlayStatsFlowTest, AFinishedRoundCountsItsRowsToolsAndScoreInOneRecord) {
    controller->GoTo(GameController::GAME);
    controller->StartGame();
    ASSERT_TRUE(WaitForMoves());
    LayOutOneClear();
    Slide({6, 1}, {7, 1});
    runner.Step();
    ASSERT_TRUE(WaitForMoves());
    ASSERT_TRUE(game->UseTool1());
    ASSERT_TRUE(WaitForMoves());
    DieNextTurn();
    ASSERT_TRUE(runner.RunUntil([this] { return Screen() == "End"; }, 60 * 20));

    const PlayStats& counted = profile->Stats();
    EXPECT_EQ(counted.rounds, 1);
    // Lower bounds, since the laid-out clear gives one row and the rest of the round may clear
    // more.
    EXPECT_GE(counted.rowsCleared, 1);
    EXPECT_GE(counted.longestCombo, 1);
    EXPECT_EQ(counted.toolsUsed, 1);
    EXPECT_EQ(counted.recentScores, std::vector<int>{profile->lastScore.Value()});
    EXPECT_EQ(counted.scoreSum, profile->lastScore.Value());
    EXPECT_EQ(counted.bestLevel, config->GetScoreDataByScore(profile->lastScore.Value()).level);
    EXPECT_EQ(counted.dailyDate, 0);
    // The stored text must match the counts in memory.
    EXPECT_EQ(SaveStore::Default().LoadRecord("play_stats"), counted.ToText());

    // The next round counts from nothing.
    controller->GoTo(GameController::GAME);
    controller->StartGame();
    ASSERT_TRUE(WaitForMoves());
    DieNextTurn();
    ASSERT_TRUE(runner.RunUntil([this] { return Screen() == "End"; }, 60 * 20));
    EXPECT_EQ(profile->Stats().rounds, 2);
    // The second round used no tool. Had the first round's record been carried over, its one tool
    // would be added again and make 2.
    EXPECT_EQ(profile->Stats().toolsUsed, 1);
    EXPECT_EQ(profile->Stats().recentScores.size(), 2u);
}

TEST_F(PlayStatsFlowTest, GemsWonAndPaidAreCountedFromTheirEvents) {
    // A count may come as text or as a number: "20" and 5 add up to 25.
    StatEvent::获取宝石.Trigger({{"way", "视频广告"}, {"count", "20"}});
    StatEvent::获取宝石.Trigger({{"way", "升级奖励"}, {"count", 5LL}});
    StatEvent::消耗宝石.Trigger({{"way", "复活"}, {"count", "100"}});
    // Counts that are none are not counted.
    StatEvent::消耗宝石.Trigger({{"way", "复活"}, {"count", "-4"}});
    StatEvent::获取宝石.Trigger({{"way", "视频广告"}, {"count", "lots"}});
    // An event other than winning or paying gems moves neither total, even with a valid count.
    StatEvent::复活.Trigger({{"count", "7"}});
    EXPECT_EQ(profile->Stats().gemsEarned, 25);
    EXPECT_EQ(profile->Stats().gemsSpent, 100);
}

TEST_F(PlayStatsFlowTest, TheHomeBoardOpensTheStatisticsWithTheProfilesCounts) {
    // Both rounds share everything but the score, which tells sums from maxima: the rows add up to
    // 12 + 12 = 24, the longest combo stays 2, and the average is (1500 + 500) / 2 = 1000.
    RoundRecord round{
        .score = 1500, .level = 3, .rowsCleared = 12, .longestCombo = 2, .toolsUsed = 1};
    profile->RecordRound(round);
    round.score = 500;
    profile->RecordRound(round);
    profile->bestScore.SetValue(1500);
    Tap("GameArea/MainBoard/Stats");
    runner.Run(30);
    ASSERT_TRUE(Find("Popups/StatsDialog")->ActiveInHierarchy());
    EXPECT_EQ(Shown("Rounds"), "2");
    EXPECT_EQ(Shown("Best"), "1,500");
    EXPECT_EQ(Shown("Average"), "1,000");
    EXPECT_EQ(Shown("Rows"), "24");
    EXPECT_EQ(Shown("Combo"), "2");
    auto* dialog = Find("Popups/StatsDialog")->GetComponent<StatsDialog>();
    // Two rounds light two bars, the older one first.
    EXPECT_TRUE(dialog->bars[0]->GetNode()->ActiveSelf());
    EXPECT_TRUE(dialog->bars[1]->GetNode()->ActiveSelf());
    EXPECT_FALSE(dialog->bars[2]->GetNode()->ActiveSelf());
    // The best of the kept rounds fills the chart.
    EXPECT_FLOAT_EQ(dialog->bars[0]->GetNode()->Size().y, dialog->chartHeight);
    // 500 is a third of 1500, the highest score on the chart.
    EXPECT_FLOAT_EQ(dialog->bars[1]->GetNode()->Size().y, dialog->chartHeight / 3);
    EXPECT_FALSE(dialog->noRounds->ActiveSelf());
}

}  // namespace
}  // namespace tabby::test
