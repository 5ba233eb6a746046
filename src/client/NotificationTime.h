#pragma once

#include <chrono>
#include <cstdint>

namespace tabby {

// When a local notification fires: a time of day today, or a delay from now.
struct NotificationTime {
    using Clock = std::chrono::system_clock;

    // Hour of day; -1 means the current hour.
    int Hour = -1;
    // -1 means 0.
    int Minute = -1;
    // -1 means 0.
    int Second = -1;
    // When not 0, the time is now plus this many seconds and the fields above are
    // ignored.
    int AddSecond = 0;

    // The moment in local time. A time of day is today's, even when it has passed
    // already; the defaults it used are stored back into the fields.
    Clock::time_point ToDateTime();
    // ToDateTime() in milliseconds since the Unix epoch.
    int64_t ToTimeMillis();
};

}  // namespace tabby
