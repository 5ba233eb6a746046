/*
 * Tests the weekly window in which house ads are hidden: a range of days and a range of hours,
 * read from JSON such as [[1,5],[9,18]]. The tests go from the list of days, through IsShowAt with
 * a given day and hour, and the refusal of malformed input, to IsShow, which takes the time from
 * the clock. Note the sense of the results: true means that ads are shown, so the time is outside
 * the window.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "client/AdShowTime.h"
#include "json/JArray.h"

namespace tabby {
namespace {

// Sunday is 0, as in tm_wday, which the clock test passes on as a day.
enum Day { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

AdShowTime Window(const std::string& json) {
    std::optional<AdShowTime> window = AdShowTime::From(*JArray::Parse(json));
    EXPECT_TRUE(window.has_value()) << json;
    // The fallback keeps the test running after a refused window; its hours, 0 to 0, hide nothing.
    return window.value_or(AdShowTime(0, 0, 0, 0));
}

TEST(AdShowTimeTest, TheWindowsDaysFollowTheWeekFromMondayAndWrapPastSunday) {
    struct Case {
        int startDay;
        int endDay;
        std::vector<int> days;
    };
    // Expected days stand in week order, Monday first and Sunday (0) last, whatever day the window
    // starts on: Friday to Monday gives 1, 5, 6, 0. Out of range, an end of 9 runs through Sunday,
    // while a start of 9 gives no day at all.
    const Case cases[] = {
        {Monday, Friday, {1, 2, 3, 4, 5}},
        {Wednesday, Wednesday, {3}},
        {Sunday, Sunday, {0}},
        {Friday, Monday, {1, 5, 6, 0}},
        {Sunday, Tuesday, {1, 2, 0}},
        {Monday, Sunday, {1, 2, 3, 4, 5, 6, 0}},
        {Sunday, Saturday, {1, 2, 3, 4, 5, 6, 0}},
        {Friday, 9, {5, 6, 0}},
        {9, Tuesday, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.startDay) + " to " + std::to_string(c.endDay));
        AdShowTime window(c.startDay, c.endDay, 0, 24);
        window.weekDays = {4};  // rebuilt, not added to
        window.GetWeekDays(c.startDay, c.endDay);
        EXPECT_EQ(window.weekDays, c.days);
    }
}

TEST(AdShowTimeTest, HouseAdsHideOnlyOnTheWindowsDaysWithinItsHours) {
    struct Case {
        const char* window;
        int day;
        int hour;
        bool shown;
    };
    // The end hour is excluded: with [9,18], hour 17 is hidden and hour 18 shown. An end of 24
    // therefore takes in hour 23.
    const Case cases[] = {
        // Weekdays from 09:00 to 17:59.
        {"[[1,5],[9,18]]", Monday, 9, false},
        {"[[1,5],[9,18]]", Wednesday, 13, false},
        {"[[1,5],[9,18]]", Friday, 17, false},
        {"[[1,5],[9,18]]", Monday, 8, true},
        {"[[1,5],[9,18]]", Friday, 18, true},
        {"[[1,5],[9,18]]", Saturday, 10, true},
        {"[[1,5],[9,18]]", Sunday, 12, true},
        // A single day.
        {"[[3,3],[0,24]]", Wednesday, 0, false},
        {"[[3,3],[0,24]]", Wednesday, 23, false},
        {"[[3,3],[0,24]]", Tuesday, 12, true},
        {"[[3,3],[0,24]]", Thursday, 12, true},
        // Sunday to Tuesday.
        {"[[0,2],[10,12]]", Sunday, 10, false},
        {"[[0,2],[10,12]]", Monday, 11, false},
        {"[[0,2],[10,12]]", Tuesday, 10, false},
        {"[[0,2],[10,12]]", Wednesday, 10, true},
        {"[[0,2],[10,12]]", Saturday, 11, true},
        {"[[0,2],[10,12]]", Sunday, 12, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " day " + std::to_string(c.day) + " hour " +
                     std::to_string(c.hour));
        AdShowTime window = Window(c.window);
        EXPECT_EQ(window.IsShowAt(c.day, c.hour), c.shown);
    }
}

// Unlike the days, the hours do not wrap: 18 to 9 is not a night window but an empty one. The days
// 0 to 6 cover the whole week, so only the hours can be the cause.
TEST(AdShowTimeTest, AnHourWindowThatDoesNotRiseHidesNothing) {
    for (const char* json : {"[[0,6],[12,12]]", "[[0,6],[18,9]]"}) {
        SCOPED_TRACE(json);
        AdShowTime window = Window(json);
        for (int day = Sunday; day <= Saturday; ++day) {
            for (int hour = 0; hour < 24; ++hour) {
                ASSERT_TRUE(window.IsShowAt(day, hour)) << day << " " << hour;
            }
        }
    }
}

TEST(AdShowTimeTest, AWindowThatIsNoPairOfPairsOfDaysAndHoursIsRefused) {
    // Covers missing and extra parts, entries that are not numbers, and days outside 0 to 6. The
    // days 5 to 1 below are accepted, since a range of days may wrap.
    for (const char* json :
         {"[]", "[[1,5]]", "[[1,5],[9]]", "[[1,5],[9,18],[1,2]]", R"([[1,"x"],[9,18]])",
          "[[1,5],[null,18]]", "[[7,1],[9,18]]", "[[1,-1],[9,18]]", "[1,5]"}) {
        SCOPED_TRACE(json);
        EXPECT_FALSE(AdShowTime::From(*JArray::Parse(json)).has_value());
    }
    std::optional<AdShowTime> window = AdShowTime::From(*JArray::Parse("[[5,1],[9,18]]"));
    ASSERT_TRUE(window.has_value());
    EXPECT_EQ(
        (std::vector<int>{window->StartDay, window->EndDay, window->StartHour, window->EndHour}),
        (std::vector<int>{5, 1, 9, 18}));
}

// The clock's day and hour in the zone TZ gives.
std::pair<int, int> LocalDayAndHour() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_wday, local.tm_hour};
}

TEST(AdShowTimeTest, TheWindowIsReadInLocalTime) {
    const char* previous = std::getenv("TZ");
    // Copied because setenv may invalidate the text that getenv returned; afterwards previous is
    // only compared with null.
    std::string saved = previous != nullptr ? previous : "";
    // Eight hours ahead of UTC, so that the local hour is never the UTC hour.
    setenv("TZ", "TAB-8", 1);
    // Makes the new TZ take effect, as localtime_r need not look at the variable itself.
    tzset();
    // In a POSIX zone text the sign is reversed, so -8 lies ahead of UTC: 20:00 UTC on Monday is
    // 04:00 on Tuesday here.
    auto [day, hour] = LocalDayAndHour();
    // A window of just the current hour; at 23 it ends at 24, which is still a rising range.
    AdShowTime now(day, day, hour, hour + 1);
    std::time_t utc = std::time(nullptr);
    std::tm universal{};
    gmtime_r(&utc, &universal);
    // The same one-hour window built from UTC. Local time is eight hours away from it, so ads are
    // hidden here only if IsShow reads UTC.
    AdShowTime utcHour(universal.tm_wday, universal.tm_wday, universal.tm_hour,
                       universal.tm_hour + 1);
    bool nowShown = now.IsShow();
    bool utcShown = utcHour.IsShow();
    // Read before TZ is put back, as it needs the same zone. If the hour has changed, IsShow may
    // have seen a later hour than the windows were built for.
    bool sameHour = LocalDayAndHour() == std::pair(day, hour);
    // Restored before any check or skip can leave the test, so that later tests keep their zone.
    if (previous != nullptr) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
    if (!sameHour) {
        GTEST_SKIP() << "the hour turned while the test ran";
    }
    EXPECT_FALSE(nowShown);
    EXPECT_TRUE(utcShown);
}

}  // namespace
}  // namespace tabby
