/*
 * Writes scores with one LocalLeaderboard and reads them with a second over the same path, so the
 * checks see what reached the disk and not what the first still holds in memory. The reading board
 * calls Load before Scores.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/FileSizeLimit.h"
#include "engine/base/Paths.h"
#include "platform/LocalLeaderboard.h"

namespace tabby {
namespace {

std::filesystem::path File() {
    return Paths::DataDir() / LocalLeaderboard::FILE_NAME;
}

TEST(LocalLeaderboardTest, KeepsTheBestScoresOfEachBoardAcrossStarts) {
    LocalLeaderboard board(File());
    // Reports 100 to 1200 in rising order. The best ten run from 1200 down to 300, so 100 and 200
    // must have been dropped.
    for (int score = 1; score <= 12; ++score) {
        EXPECT_TRUE(board.Report("BestScore", std::to_string(score * 100)));
    }
    EXPECT_TRUE(board.Report("Other", "5"));
    LocalLeaderboard again(File());
    again.Load();
    std::vector<long long> best = again.Scores("BestScore");
    ASSERT_EQ(best.size(), LocalLeaderboard::KEPT);
    EXPECT_EQ(best.front(), 1200);
    EXPECT_EQ(best.back(), 300);
    EXPECT_EQ(again.Scores("Other"), std::vector<long long>{5});
    EXPECT_TRUE(again.Scores("Missing").empty());
}

TEST(LocalLeaderboardTest, ScoresThatAreNoWholeNumberAreRefused) {
    LocalLeaderboard board(File());
    // The last text has 20 digits and exceeds the largest long long, 9223372036854775807; " 7" is
    // refused for its leading space.
    for (const char* score : {"", "12a", "1.5", " 7", "99999999999999999999"}) {
        EXPECT_FALSE(board.Report("BestScore", score)) << score;
    }
    EXPECT_TRUE(board.Scores("BestScore").empty());
}

TEST(LocalLeaderboardTest, AFileThatIsNotJsonStartsEmptyAndIsReplaced) {
    std::ofstream(File()) << "{ broken";
    LocalLeaderboard board(File());
    board.Load();
    EXPECT_TRUE(board.Scores("BestScore").empty());
    board.Report("BestScore", "10");
    LocalLeaderboard again(File());
    again.Load();
    EXPECT_EQ(again.Scores("BestScore"), std::vector<long long>{10});
}

TEST(LocalLeaderboardTest, AWriteThatCannotBeWholeKeepsTheScoresAlreadyThere) {
    LocalLeaderboard board(File());
    ASSERT_TRUE(board.Report("BestScore", "100"));
    {
        // Room for the first file, not for one with a second board.
        FileSizeLimit full(std::filesystem::file_size(File()) + 4);
        // Report still returns true: the result says that the score was accepted, not that it was
        // saved.
        EXPECT_TRUE(board.Report("AnotherBoardWithALongName", "200"));
    }
    LocalLeaderboard again(File());
    again.Load();
    EXPECT_EQ(again.Scores("BestScore"), std::vector<long long>{100});
    EXPECT_TRUE(again.Scores("AnotherBoardWithALongName").empty());
}

}  // namespace
}  // namespace tabby
