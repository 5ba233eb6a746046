#pragma once

#include <optional>
#include <vector>

#include "json/JArray.h"

namespace tabby {

// The weekly window in which house ads are hidden: from StartDay to EndDay
// (0 Sunday ... 6 Saturday; a window may wrap past Sunday) and, on those days,
// from StartHour up to but not including EndHour, local time.
class AdShowTime {
public:
    // The week as the window counts it, Monday first.
    static inline const std::vector<int> allWeekDays{1, 2, 3, 4, 5, 6, 0};

    // From the configuration's [[StartDay, EndDay], [StartHour, EndHour]]. None,
    // logged, when it is not two pairs of numbers or a day is not 0 to 6:
    // such a window hides nothing.
    static std::optional<AdShowTime> From(const JArray& window);

    AdShowTime(int startDay, int endDay, int startHour, int endHour)
        : StartDay(startDay), EndDay(endDay), StartHour(startHour), EndHour(endHour) {}

    // Rebuilds weekDays: the days from `startDay` to `endDay` as they stand in
    // allWeekDays, those at the start of the week first when the window wraps.
    // An end day that is no day of week leaves only the start day to Sunday; a
    // start day that is none covers no day.
    void GetWeekDays(int startDay, int endDay);
    // False only inside the window, at the local time now.
    bool IsShow();
    // The same at a day of week (0 Sunday) and hour.
    bool IsShowAt(int weekDay, int hour);

    int StartDay;
    int EndDay;
    int StartHour;
    int EndHour;
    // The days the window covers, as last rebuilt.
    std::vector<int> weekDays;
};

}  // namespace tabby
