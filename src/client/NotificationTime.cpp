/*
 * Turns a delay or a partly filled time of day into a moment on the system clock, taking the
 * calendar day from the C library's local time.
 */
#include "client/NotificationTime.h"

#include <ctime>

namespace tabby {

NotificationTime::Clock::time_point NotificationTime::ToDateTime() {
    Clock::time_point now = Clock::now();
    if (AddSecond != 0) {
        return now + std::chrono::seconds(AddSecond);
    }
    std::time_t nowSeconds = Clock::to_time_t(now);
    std::tm local{};
    localtime_r(&nowSeconds, &local);
    // With all fields at -1, a call at 14:37:20 yields 14:00:00 and stores 14, 0 and 0, so a call
    // at 16:05 yields 14:00:00 again.
    if (Hour == -1) {
        Hour = local.tm_hour;
    }
    if (Minute == -1) {
        Minute = 0;
    }
    if (Second == -1) {
        Second = 0;
    }
    local.tm_hour = Hour;
    local.tm_min = Minute;
    local.tm_sec = Second;
    // Let the C library decide whether daylight saving time holds at that hour.
    local.tm_isdst = -1;
    return Clock::from_time_t(std::mktime(&local));
}

int64_t NotificationTime::ToTimeMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(ToDateTime().time_since_epoch())
        .count();
}

}  // namespace tabby
