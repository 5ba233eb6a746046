/*
 * Checks how Unix seconds become UTC text and UTC day numbers, using fixed instants, and how the
 * current time is read, using bounds. The clock can be stopped at a given second; that setting is
 * static and outlasts a test, so it has to be cleared again.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <optional>
#include <string>

#include "engine/time/TimeUtil.h"

namespace tabby {
namespace {

TEST(TimeUtilTest, FormatsAnInstantInUtc) {
    // 22 hours before 22:13:20 is 00:13:20, and the twelve-hour clock shows hour 0 as 12. Letters
    // in quotes or after a backslash are copied as they are, so the "y" in "\y" is no year.
    struct Case {
        std::int64_t timestamp;
        const char* format;
        const char* text;
    };
    // 1700000000 is Tuesday 2023-11-14 22:13:20 UTC.
    for (auto [timestamp, format, text] : {
             Case{0, "yyyy-MM-dd HH:mm:ss", "1970-01-01 00:00:00"},
             Case{-1, "yyyy-MM-dd HH:mm:ss", "1969-12-31 23:59:59"},
             Case{951782400, "yyyy-MM-dd", "2000-02-29"},
             Case{1700000000, "d/M/yy h:mm tt", "14/11/23 10:13 PM"},
             Case{1700000000 - 22 * 3600, "hh:mm:ss t", "12:13:20 A"},
             Case{1700000000, "dddd d MMMM yyyy, ddd MMM", "Tuesday 14 November 2023, Tue Nov"},
             Case{1700000000, "HH:mm:ss.fff", "22:13:20.000"},
             Case{1700000000, "'day' d \\y \"at\" H", "day 14 y at 22"},
             Case{1700000000, "[yyyy]", "[2023]"},
         }) {
        EXPECT_EQ(TimeUtil::FormatTime(timestamp, format), text) << format;
    }
}

TEST(TimeUtilTest, TheDefaultFormatIsTheLongDateAndTime) {
    EXPECT_EQ(TimeUtil::FormatTime(1700000000), "2023-11-14 22:13:20");
}

TEST(TimeUtilTest, TheTimestampIsTheSystemsUnixTime) {
    // The exact second is unknown, so the reading is held between two readings of the system
    // clock.
    std::int64_t before = std::time(nullptr);
    std::int64_t now = TimeUtil::Timestamp();
    EXPECT_GE(now, before);
    // time() reads the kernel's coarse clock, which may still show the last
    // second for a few milliseconds after the fine clock has turned.
    EXPECT_LE(now, static_cast<std::int64_t>(std::time(nullptr)) + 1);
}

TEST(TimeUtilTest, ATestCanStopTheClockAndLetItRunAgain) {
    // 0 and -1 are real instants here and must not be taken to mean that the clock is running.
    for (std::int64_t stopped : {std::int64_t{1700000000}, std::int64_t{0}, std::int64_t{-1}}) {
        TimeUtil::SetNowForTest(stopped);
        EXPECT_EQ(TimeUtil::Timestamp(), stopped);
    }
    // Lets the clock run again, or later tests in the process would still read -1.
    TimeUtil::SetNowForTest(std::nullopt);
    std::int64_t before = std::time(nullptr);
    EXPECT_GE(TimeUtil::Timestamp(), before);
}

TEST(TimeUtilTest, TheUtcDayTurnsAtUtcMidnight) {
    struct Case {
        std::int64_t timestamp;
        std::int64_t day;
    };
    // Days round down, not toward zero: -1 / 86400 would truncate to day 0, but that second
    // belongs to day -1. Exactly -86400 is still day -1, and one second earlier is day -2. At the
    // top, 20810 * 86400 = 1797984000 starts a new day.
    for (auto [timestamp, day] : {
             Case{0, 0},
             Case{86399, 0},
             Case{86400, 1},
             Case{-1, -1},
             Case{-86400, -1},
             Case{-86401, -2},
             Case{1797983999, 20809},
             Case{1797984000, 20810},
         }) {
        EXPECT_EQ(TimeUtil::UtcDay(timestamp), day) << timestamp;
    }
}

}  // namespace
}  // namespace tabby
