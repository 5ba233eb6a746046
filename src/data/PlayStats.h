#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/RoundRecord.h"

namespace tabby {

// The player's statistics over every round played, and the daily board's
// record. All of it is one record in the save store, so that the end of a round
// changes every count in one write.
class PlayStats {
public:
    // How many of the latest rounds' scores are kept for the chart.
    static constexpr size_t RECENT_ROUNDS = 10;

    int rounds = 0;
    std::int64_t scoreSum = 0;
    int bestScore = 0;
    int bestLevel = 0;
    std::int64_t rowsCleared = 0;
    int longestCombo = 0;
    std::int64_t toolsUsed = 0;
    std::int64_t gemsEarned = 0;
    std::int64_t gemsSpent = 0;
    // The latest rounds' scores, oldest first.
    std::vector<int> recentScores;
    // The last date (YYYYMMDD) a daily board was played, its best score that
    // day, and how many days in a row up to it had one played.
    int dailyDate = 0;
    int dailyBest = 0;
    int dailyStreak = 0;

    void AddRound(const RoundRecord& round);
    // The mean score, rounded down; 0 before the first round.
    std::int64_t AverageScore() const;
    // Today's best on the daily board, when one was played on `today`.
    std::optional<int> DailyBestOn(int today) const;
    // The streak that still holds on `today`: one played today or yesterday.
    int StreakOn(int today) const;

    // One line of numbers; FromText reads it back, or nothing for a text that
    // is not one (a damaged record).
    std::string ToText() const;
    static std::optional<PlayStats> FromText(std::string_view text);

    // The local date of `timestamp` (Unix seconds) as YYYYMMDD.
    static int LocalDate(std::int64_t timestamp);
    // The day after a YYYYMMDD date.
    static int NextDate(int date);

    friend bool operator==(const PlayStats&, const PlayStats&) = default;
};

}  // namespace tabby
