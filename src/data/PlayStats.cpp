/*
 * Folds finished rounds into running totals and turns the whole record into one line of numbers
 * and back. The daily streak is stored as of the last daily date, so StreakOn and DailyBestOn
 * weigh it against the caller's day and not the clock. ToText and FromText share one fixed order
 * of numbers and must change together. Reading is all or nothing: one bad number, count or date
 * rejects the whole text. Dates are YYYYMMDD integers, with 0 for no daily board played yet.
 */
#include "data/PlayStats.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <climits>
#include <ctime>

namespace tabby {

namespace {

// The first number of the record: its layout.
constexpr std::int64_t LAYOUT = 1;

// Splits the digits: 20240229 gives 2024, 2 and 29. The result may be no real day, which IsDate
// tests with ok().
std::chrono::year_month_day Ymd(int date) {
    return std::chrono::year_month_day{std::chrono::year{date / 10000},
                                       std::chrono::month{static_cast<unsigned>(date / 100 % 100)},
                                       std::chrono::day{static_cast<unsigned>(date % 100)}};
}

int ToDate(std::chrono::year_month_day ymd) {
    return static_cast<int>(ymd.year()) * 10000 + static_cast<int>(unsigned(ymd.month())) * 100 +
           static_cast<int>(unsigned(ymd.day()));
}

// 0 passes as the mark for no daily board yet. The bounds keep the year to four digits, and ok()
// drops days the calendar lacks, such as 20230229.
bool IsDate(std::int64_t date) {
    return date == 0 || (date >= 10000101 && date <= 99991231 && Ymd(static_cast<int>(date)).ok());
}

// Reads whole numbers separated by single spaces; nothing when any is not one.
std::optional<std::vector<std::int64_t>> Numbers(std::string_view text) {
    std::vector<std::int64_t> numbers;
    const char* at = text.data();
    const char* end = text.data() + text.size();
    while (at < end) {
        std::int64_t value = 0;
        auto [next, fault] = std::from_chars(at, end, value);
        // A number must end the text or be followed by one space and more text. A trailing space
        // is refused here, and a double space on the next pass, where no number starts. An empty
        // text gives an empty list, which FromText refuses as too short.
        if (fault != std::errc() || (next < end && (*next != ' ' || next + 1 == end))) {
            return std::nullopt;
        }
        numbers.push_back(value);
        at = next < end ? next + 1 : next;
    }
    return numbers;
}

bool IsCount(std::int64_t value, std::int64_t high = INT_MAX) {
    return value >= 0 && value <= high;
}

int AddCapped(int count, int delta) {
    // Summed in 64 bits, so INT_MAX plus 1 stays at INT_MAX instead of overflowing.
    return static_cast<int>(std::min<std::int64_t>(std::int64_t{count} + delta, INT_MAX));
}

}  // namespace

void PlayStats::AddRound(const RoundRecord& round) {
    rounds = AddCapped(rounds, 1);
    scoreSum += round.score;
    bestScore = std::max(bestScore, round.score);
    bestLevel = std::max(bestLevel, round.level);
    rowsCleared += round.rowsCleared;
    longestCombo = std::max(longestCombo, round.longestCombo);
    toolsUsed += round.toolsUsed;
    recentScores.push_back(round.score);
    if (recentScores.size() > RECENT_ROUNDS) {
        recentScores.erase(recentScores.begin());
    }
    if (round.dailyDate == 0) {
        return;
    }
    if (round.dailyDate == dailyDate) {
        dailyBest = std::max(dailyBest, round.score);
        return;
    }
    // Must run before dailyDate is overwritten. With 20240228 stored, a board of 20240229 extends
    // the streak, while 20240301 starts it again at 1. The test for 0 comes first because NextDate
    // needs a real date.
    dailyStreak = dailyDate != 0 && NextDate(dailyDate) == round.dailyDate ? dailyStreak + 1 : 1;
    dailyDate = round.dailyDate;
    dailyBest = round.score;
}

std::int64_t PlayStats::AverageScore() const {
    return rounds == 0 ? 0 : scoreSum / rounds;
}

std::optional<int> PlayStats::DailyBestOn(int today) const {
    if (dailyDate == 0 || dailyDate != today) {
        return std::nullopt;
    }
    return dailyBest;
}

int PlayStats::StreakOn(int today) const {
    // Yesterday's board still counts, since one played today would extend it. After a longer gap
    // the answer is 0, though dailyStreak keeps its old value until the next daily round.
    if (dailyDate == 0 || (dailyDate != today && NextDate(dailyDate) != today)) {
        return 0;
    }
    return dailyStreak;
}

std::string PlayStats::ToText() const {
    // The position of each number is the format: FromText finds the count of recent scores at
    // index 13 and the scores after it. Three recent scores make 17 numbers.
    std::vector<std::int64_t> numbers = {
        LAYOUT,       rounds,
        scoreSum,     bestScore,
        bestLevel,    rowsCleared,
        longestCombo, toolsUsed,
        gemsEarned,   gemsSpent,
        dailyDate,    dailyBest,
        dailyStreak,  static_cast<std::int64_t>(recentScores.size())};
    numbers.insert(numbers.end(), recentScores.begin(), recentScores.end());
    std::string text;
    for (std::int64_t number : numbers) {
        if (!text.empty()) {
            text += ' ';
        }
        text += std::to_string(number);
    }
    return text;
}

std::optional<PlayStats> PlayStats::FromText(std::string_view text) {
    constexpr size_t FIXED = 14;
    std::optional<std::vector<std::int64_t>> numbers = Numbers(text);
    if (!numbers || numbers->size() < FIXED || (*numbers)[0] != LAYOUT) {
        return std::nullopt;
    }
    const std::vector<std::int64_t>& n = *numbers;
    std::int64_t recent = n[13];
    if (!IsCount(recent, RECENT_ROUNDS) || n.size() != FIXED + static_cast<size_t>(recent)) {
        return std::nullopt;
    }
    for (size_t i = 1; i < n.size(); ++i) {
        // These positions fill the 64-bit fields (scoreSum, rowsCleared, toolsUsed, gemsEarned,
        // gemsSpent). The others are narrowed to int below, so they must fit one.
        bool wide = i == 2 || i == 5 || i == 7 || i == 8 || i == 9;
        if (!IsCount(n[i], wide ? INT64_MAX : INT_MAX)) {
            return std::nullopt;
        }
    }
    if (!IsDate(n[10])) {
        return std::nullopt;
    }
    PlayStats stats;
    stats.rounds = static_cast<int>(n[1]);
    stats.scoreSum = n[2];
    stats.bestScore = static_cast<int>(n[3]);
    stats.bestLevel = static_cast<int>(n[4]);
    stats.rowsCleared = n[5];
    stats.longestCombo = static_cast<int>(n[6]);
    stats.toolsUsed = n[7];
    stats.gemsEarned = n[8];
    stats.gemsSpent = n[9];
    stats.dailyDate = static_cast<int>(n[10]);
    stats.dailyBest = static_cast<int>(n[11]);
    stats.dailyStreak = static_cast<int>(n[12]);
    for (size_t i = FIXED; i < n.size(); ++i) {
        stats.recentScores.push_back(static_cast<int>(n[i]));
    }
    return stats;
}

int PlayStats::LocalDate(std::int64_t timestamp) {
    std::time_t time = static_cast<std::time_t>(timestamp);
    std::tm local{};
    localtime_r(&time, &local);
    // tm_year counts from 1900 and tm_mon from 0: 124, 1 and 29 make 20240229.
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

int PlayStats::NextDate(int date) {
    // Counting in days carries over month and year ends: 20241231 gives 20250101.
    std::chrono::sys_days next = std::chrono::sys_days{Ymd(date)} + std::chrono::days{1};
    return ToDate(std::chrono::year_month_day{next});
}

}  // namespace tabby
