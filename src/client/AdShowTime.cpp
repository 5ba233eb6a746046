/*
 * Turns a configured window into the days and hours in which house ads are hidden, and answers
 * whether ads may show at a given moment. From checks the JSON shape before an object is built, so
 * the day numbers it passes on exist in the week table. The show test rebuilds the day list from
 * the public fields at each question, so a changed field takes effect at the next call.
 */
#include "client/AdShowTime.h"

#include <algorithm>
#include <ctime>
#include <iterator>
#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "engine/time/TimeUtil.h"

namespace tabby {

namespace {

// The position of `day` in the week, or -1.
int PositionOf(int day) {
    auto found = std::find(AdShowTime::allWeekDays.begin(), AdShowTime::allWeekDays.end(), day);
    if (found == AdShowTime::allWeekDays.end()) {
        return -1;
    }
    return static_cast<int>(std::distance(AdShowTime::allWeekDays.begin(), found));
}

bool IsDayOfWeek(int day) {
    return PositionOf(day) >= 0;
}

}  // namespace

std::optional<AdShowTime> AdShowTime::From(const JArray& window) {
    // At is reached only after the count check. The hours need only be numbers; no range is
    // checked for them.
    std::shared_ptr<JArray> days = window.Count() == 2 ? window.At(0)->GetArray() : nullptr;
    std::shared_ptr<JArray> hours = window.Count() == 2 ? window.At(1)->GetArray() : nullptr;
    if (days != nullptr && hours != nullptr && days->Count() == 2 && hours->Count() == 2) {
        std::optional<int> startDay = days->At(0)->GetInt();
        std::optional<int> endDay = days->At(1)->GetInt();
        std::optional<int> startHour = hours->At(0)->GetInt();
        std::optional<int> endHour = hours->At(1)->GetInt();
        if (startDay && endDay && startHour && endHour && IsDayOfWeek(*startDay) &&
            IsDayOfWeek(*endDay)) {
            return AdShowTime(*startDay, *endDay, *startHour, *endHour);
        }
    }
    Log::Error("[AdModule] AdHideTime " + window.ToString() +
               " is no [[first day, last day], [first hour, end hour]] with days 0 (Sunday) to "
               "6: house ads are not hidden");
    return std::nullopt;
}

void AdShowTime::GetWeekDays(int startDay, int endDay) {
    weekDays.clear();
    // Positions are compared instead of day numbers because Sunday is 0 but stands last: Friday to
    // Sunday is positions 4 to 6.
    int i = PositionOf(startDay);
    int j = PositionOf(endDay);
    if (i < 0) {
        return;
    }
    auto week = allWeekDays.begin();
    if (j >= i) {
        weekDays.assign(week + i, week + j + 1);
        return;
    }
    if (j >= 0) {
        weekDays.assign(week, week + j + 1);
    }
    // Reached only when the window wraps. Saturday (6) to Monday (1) gives i = 5 and j = 0, so
    // weekDays becomes 1, 6, 0.
    weekDays.insert(weekDays.end(), week + i, allWeekDays.end());
}

bool AdShowTime::IsShow() {
    std::time_t now = TimeUtil::Timestamp();
    std::tm local{};
    localtime_r(&now, &local);
    return IsShowAt(local.tm_wday, local.tm_hour);
}

bool AdShowTime::IsShowAt(int weekDay, int hour) {
    GetWeekDays(StartDay, EndDay);
    bool hiddenDay = std::find(weekDays.begin(), weekDays.end(), weekDay) != weekDays.end();
    // Hours do not wrap past midnight: 20 to 22 hides hours 20 and 21, while 22 to 6 matches no
    // hour.
    return !(hiddenDay && StartHour <= hour && hour < EndHour);
}

}  // namespace tabby
