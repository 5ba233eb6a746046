/*
 * Checks how a player's play statistics grow, round by round, and how they survive being written
 * as text and read back. The tests feed rounds made by one small helper into a PlayStats and
 * compare the totals, bests, recent scores and daily streak with values worked out by hand. Order
 * matters within a test, because each AddRound builds on the ones before it. The text tests pair
 * ToText with FromText, which must give back an equal object or nothing at all.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "data/PlayStats.h"
#include "data/RoundRecord.h"

namespace tabby {
namespace {

// Derives the other fields from the score, so a test can predict them: 5300 gives level 6, 53 rows
// and a longest combo of 5300 % 7 = 1. A dailyDate of 0 marks a plain round.
RoundRecord Round(int score, int dailyDate = 0) {
    return {.score = score,
            .level = score / 1000 + 1,
            .rowsCleared = score / 100,
            .longestCombo = score % 7,
            .toolsUsed = 1,
            .dailyDate = dailyDate};
}

TEST(PlayStatsTest, RoundsAddUpIntoTotalsBestsAndTheAverage) {
    PlayStats stats;
    // With no rounds yet the average must be 0 and not a division by zero.
    EXPECT_EQ(stats.AverageScore(), 0);
    for (int score : {1200, 5300, 800}) {
        stats.AddRound(Round(score));
    }
    EXPECT_EQ(stats.rounds, 3);
    EXPECT_EQ(stats.scoreSum, 7300);
    // 7300 / 3 is 2433.33, cut down to a whole number.
    EXPECT_EQ(stats.AverageScore(), 2433);
    EXPECT_EQ(stats.bestScore, 5300);
    EXPECT_EQ(stats.bestLevel, 6);
    EXPECT_EQ(stats.rowsCleared, 12 + 53 + 8);
    EXPECT_EQ(stats.longestCombo, 3);  // 1200 % 7
    EXPECT_EQ(stats.toolsUsed, 3);
    EXPECT_EQ(stats.recentScores, (std::vector<int>{1200, 5300, 800}));
    // A plain round leaves the daily board's record alone.
    EXPECT_EQ(stats.dailyDate, 0);
}

TEST(PlayStatsTest, OnlyTheLatestRoundsAreKeptForTheChart) {
    PlayStats stats;
    // Thirteen rounds with room for ten scores: 1, 2 and 3 drop out, so 4 is the oldest left,
    // while the round count still covers all 13.
    for (int score = 1; score <= 13; ++score) {
        stats.AddRound(Round(score));
    }
    ASSERT_EQ(stats.recentScores.size(), PlayStats::RECENT_ROUNDS);
    EXPECT_EQ(stats.recentScores.front(), 4);
    EXPECT_EQ(stats.recentScores.back(), 13);
    EXPECT_EQ(stats.rounds, 13);
}

TEST(PlayStatsTest, TheDailyBoardKeepsTodaysBestAndTheStreakOfDays) {
    struct Case {
        const char* what;
        int date;
        int score;
        int best;
        int streak;
    };
    // The rows run against one PlayStats in this order, so each expectation depends on the rows
    // above it. A worse score on the same day leaves the best at 900, and a missed day sets the
    // streak back to 1.
    const Case cases[] = {
        {"the first daily board", 20261230, 500, 500, 1},
        {"a better one the same day", 20261230, 900, 900, 1},
        {"a worse one the same day", 20261230, 100, 900, 1},
        {"the next day, across the year", 20261231, 50, 50, 2},
        {"the next day, into a new year", 20270101, 70, 70, 3},
        {"a day missed", 20270103, 10, 10, 1},
        {"the end of February in a leap year", 20280228, 1, 1, 1},
        {"the leap day", 20280229, 2, 2, 2},
        {"the first of March", 20280301, 3, 3, 3},
    };
    PlayStats stats;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stats.AddRound(Round(c.score, c.date));
        EXPECT_EQ(stats.dailyDate, c.date);
        EXPECT_EQ(stats.DailyBestOn(c.date), c.best);
        EXPECT_EQ(stats.StreakOn(c.date), c.streak);
    }
    // The next day the streak still stands, with no best yet; the day after it is gone.
    EXPECT_EQ(stats.DailyBestOn(20280302), std::nullopt);
    EXPECT_EQ(stats.StreakOn(20280302), 3);
    EXPECT_EQ(stats.StreakOn(20280303), 0);
    EXPECT_EQ(PlayStats().StreakOn(20280303), 0);
}

TEST(PlayStatsTest, TheRecordReadsBackAsItWasWritten) {
    PlayStats stats;
    EXPECT_EQ(PlayStats::FromText(stats.ToText()), stats);
    for (int score : {10, 20, 30}) {
        stats.AddRound(Round(score, 20270103));
    }
    stats.gemsEarned = 470;
    stats.gemsSpent = 300;
    // The largest 64-bit value shows that the sum passes through text without being narrowed to an
    // int.
    stats.scoreSum = INT64_MAX;
    std::optional<PlayStats> read = PlayStats::FromText(stats.ToText());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, stats);
}

TEST(PlayStatsTest, ADamagedRecordIsRefused) {
    // The layout number comes first, then the figures of three rounds scoring 10, 20 and 30 (sum
    // 60, best 30, longest combo 20 % 7 = 6). The last part is the number of recent scores, 3,
    // followed by the scores. Each damaged text below departs from this form.
    const std::string good = "1 3 60 30 1 0 6 3 470 300 20270103 30 1 3 10 20 30";
    ASSERT_TRUE(PlayStats::FromText(good).has_value());
    const char* damaged[] = {
        "",
        "2 3 60 30 1 0 6 3 470 300 20270103 30 1 3 10 20 30",                  // another layout
        "1 3 60 30 1 0 6 3 470 300 20270103 30 1 3 10 20",                     // a score missing
        "1 3 60 30 1 0 6 3 470 300 20270103 30 1 3 10 20 30 4",                // one too many
        "1 3 60 30 1 0 6 3 470 300 20270103 30 1 11 1 2 3 4 5 6 7 8 9 10 11",  // > kept
        "1 -3 60 30 1 0 6 3 470 300 20270103 30 1 3 10 20 30",                 // a negative count
        "1 2147483648 60 30 1 0 6 3 470 300 0 0 0 0",                          // beyond an int
        "1 3 60 30 1 0 6 3 470 300 20270230 30 1 3 10 20 30",                  // no such day
        "1 3 60 30 1 0 6 3 470 300 99 30 1 3 10 20 30",                        // no date
        "1 3 60 30 1 0 6 3 470 300 20270103 30 1 3 10 20 3x",                  // not a number
        "1 3  60 30 1 0 6 3 470 300 20270103 30 1 3 10 20 30",                 // two spaces
        "1 3 60 30 1 0 6 3 470 300 20270103 30 1 3 10 20 30 ",                 // a space at the end
    };
    for (const char* text : damaged) {
        EXPECT_EQ(PlayStats::FromText(text), std::nullopt) << '"' << text << '"';
    }
}

TEST(PlayStatsTest, LocalDatesAndTheDayAfter) {
    // 2027-01-03 12:00 UTC is that day in every zone from UTC-11 to UTC+11.
    EXPECT_EQ(PlayStats::LocalDate(1798977600), 20270103);
    // Covers the turn of the year, the end of February in a common year, and the end of February
    // in a leap year.
    EXPECT_EQ(PlayStats::NextDate(20261231), 20270101);
    EXPECT_EQ(PlayStats::NextDate(20270228), 20270301);
    EXPECT_EQ(PlayStats::NextDate(20280228), 20280229);
}

}  // namespace
}  // namespace tabby
