#include <gtest/gtest.h>

#include <string>

#include "GameFlowFixture.h"
#include "core/GameGameData.h"
#include "data/PlayStats.h"
#include "engine/base/Random.h"
#include "engine/store/SaveStore.h"
#include "engine/time/TimeUtil.h"
#include "engine/ui/Popup.h"
#include "engine/ui/Text.h"
#include "ui/views/MainBoard.h"

namespace tabby::test {
namespace {

constexpr int DAY = 20270103;

class DailyBoardTest : public GameFlowTest {
protected:
    ~DailyBoardTest() override { TimeUtil::SetNowForTest(std::nullopt); }

    // The board and preview a round starts from, as the round saves them.
    std::string StartingBoard() {
        EXPECT_TRUE(WaitForMoves());
        game->UpdateAndSave();
        return SaveStore::Default().LoadRecord(GameGameData::SAVE_KEY);
    }

    std::string DailyBoard(int date) {
        controller->GoTo(GameController::GAME);
        controller->StartDaily(date);
        return StartingBoard();
    }

    void PlayAndDie() {
        DieNextTurn();
        ASSERT_TRUE(runner.RunUntil([this] { return Screen() == "End"; }, 60 * 20));
        // The experience the round brought may have earned a reward.
        Popup::Hide("Reward");
        runner.Run(30);
    }

    std::string HomeDailyLine() {
        controller->GoTo(GameController::MAIN);
        // As each showing of the home board does.
        controller->mainBoard->UpdateLevel();
        Node* plate = Find("GameArea/MainBoard/Daily");
        return plate->ActiveInHierarchy() ? plate->Find("Text")->GetComponent<Text>()->Content()
                                          : std::string();
    }
};

TEST_F(DailyBoardTest, TwoRunsOnTheSameDateStartFromTheSameBoard) {
    std::string first = DailyBoard(DAY);
    // Whatever was drawn in between: a normal round played to its end, and more.
    PlayAndDie();
    controller->GoTo(GameController::GAME);
    controller->StartGame();
    ASSERT_TRUE(WaitForMoves());
    for (int i = 0; i < 37; ++i) {
        Random::Int(0, 100);
    }
    std::string second = DailyBoard(DAY);
    EXPECT_EQ(second, first);
    // Exactly what a normal round draws from the same seed.
    Random::Seed(DAY);
    controller->StartGame();
    EXPECT_EQ(StartingBoard(), first);
    // Another day, another board.
    EXPECT_NE(DailyBoard(DAY + 1), first);
}

TEST_F(DailyBoardTest, ADailyBoardIsNeverResumedAsTheSavedRound) {
    DailyBoard(DAY);
    EXPECT_FALSE(game->Data.CanRecover());
    // Not after a relive either.
    controller->ReliveGame();
    ASSERT_TRUE(WaitForMoves());
    EXPECT_FALSE(game->Data.CanRecover());
    // A normal round is resumable as before.
    controller->StartGame();
    ASSERT_TRUE(WaitForMoves());
    EXPECT_TRUE(game->Data.CanRecover());
    EXPECT_EQ(controller->DailyDate(), 0);
}

TEST_F(DailyBoardTest, TheHomeBoardShowsTodaysBestAndTheDaysInARow) {
    // 2027-01-03 12:00 UTC: the same local day in every zone within eleven hours of UTC.
    constexpr std::int64_t NOON = 1798977600;
    TimeUtil::SetNowForTest(NOON - 86400);
    EXPECT_EQ(HomeDailyLine(), "");

    controller->GoTo(GameController::GAME);
    controller->StartDaily();
    EXPECT_EQ(controller->DailyDate(), DAY - 1);
    ASSERT_TRUE(WaitForMoves());
    game->Data.Score = 700;
    PlayAndDie();
    int yesterday = profile->lastScore.Value();
    EXPECT_EQ(HomeDailyLine(),
              "Today's best: " + std::to_string(yesterday) + "   Days in a row: 1");

    TimeUtil::SetNowForTest(NOON);
    EXPECT_EQ(HomeDailyLine(), "Days in a row: 1");
    controller->GoTo(GameController::GAME);
    controller->StartDaily();
    ASSERT_TRUE(WaitForMoves());
    game->Data.Score = 300;
    PlayAndDie();
    int today = profile->lastScore.Value();
    EXPECT_EQ(profile->Stats().dailyBest, today);
    EXPECT_EQ(HomeDailyLine(), "Today's best: " + std::to_string(today) + "   Days in a row: 2");
    // A normal round leaves the daily board's record alone.
    controller->GoTo(GameController::GAME);
    controller->StartGame();
    ASSERT_TRUE(WaitForMoves());
    game->Data.Score = 90000;
    PlayAndDie();
    EXPECT_EQ(profile->Stats().dailyBest, today);

    TimeUtil::SetNowForTest(NOON + 2 * 86400);
    EXPECT_EQ(HomeDailyLine(), "");
}

TEST_F(DailyBoardTest, TheHomeBoardsButtonStartsTodaysBoard) {
    TimeUtil::SetNowForTest(1798977600);
    Tap("GameArea/MainBoard/DailyBoard");
    EXPECT_EQ(Screen(), "Game");
    EXPECT_EQ(controller->DailyDate(), DAY);
    std::string tapped = StartingBoard();
    EXPECT_EQ(DailyBoard(DAY), tapped);
}

TEST_F(DailyBoardTest, ADailyBoardLeftCountsOnceAndRestartsAsTheSameDaysBoard) {
    std::string first = DailyBoard(DAY);
    game->Data.Score = 400;
    controller->RestartGame();
    EXPECT_EQ(controller->DailyDate(), DAY);
    EXPECT_EQ(StartingBoard(), first);
    EXPECT_EQ(profile->Stats().rounds, 1);
    EXPECT_EQ(profile->Stats().DailyBestOn(DAY), 400);

    game->Data.Score = 900;
    controller->BackHall();
    EXPECT_EQ(controller->DailyDate(), 0);
    EXPECT_EQ(profile->Stats().rounds, 2);
    EXPECT_EQ(profile->Stats().DailyBestOn(DAY), 900);
    // Leaving the home board's next round does not count the daily board again.
    controller->BackHall();
    EXPECT_EQ(profile->Stats().rounds, 2);
}

}  // namespace
}  // namespace tabby::test
