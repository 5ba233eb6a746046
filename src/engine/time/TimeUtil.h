#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tabby {

// Unix times (whole seconds since 1970-01-01 UTC) and their text.
class TimeUtil {
public:
    static constexpr std::string_view DEFAULT_FORMAT = "yyyy-MM-dd HH:mm:ss";

    // Now, in whole seconds since 1970-01-01 UTC: the one wall clock of the game.
    static std::int64_t Timestamp();
    // Stops the clock at `timestamp` for tests, which move it across days and
    // cool-downs; none lets the system's clock run again.
    static void SetNowForTest(std::optional<std::int64_t> timestamp);

    // The UTC calendar day of `timestamp`, as days since 1970-01-01 (rounding
    // down before it): two times fall on the same UTC day when these are equal.
    static std::int64_t UtcDay(std::int64_t timestamp);

    // `timestamp` as a UTC date and time written in `format`, a custom date
    // format: "yyyy" "yy" "y" years, "MM" "M" months ("MMM" "MMMM" the English
    // names), "dd" "d" days ("ddd" "dddd" the English weekdays), "HH" "H" and
    // "hh" "h" hours of 24 and 12, "mm" "m" minutes, "ss" "s" seconds, "f"
    // tenths and finer (always 0), "tt" "t" AM or PM; text in quotes and a
    // character after a backslash stand for themselves, as does anything else.
    static std::string FormatTime(std::int64_t timestamp, std::string_view format = DEFAULT_FORMAT);
};

}  // namespace tabby
