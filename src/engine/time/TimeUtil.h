#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tabby {

// Unix times (whole seconds since 1970-01-01 UTC) and their text.
class TimeUtil {
public:
    static constexpr std::string_view DEFAULT_FORMAT = "yyyy-MM-dd HH:mm:ss";

    // Now, in whole seconds since 1970-01-01 UTC.
    static std::int64_t Timestamp();

    // `timestamp` as a UTC date and time written in `format`, a custom date
    // format: "yyyy" "yy" "y" years, "MM" "M" months ("MMM" "MMMM" the English
    // names), "dd" "d" days ("ddd" "dddd" the English weekdays), "HH" "H" and
    // "hh" "h" hours of 24 and 12, "mm" "m" minutes, "ss" "s" seconds, "f"
    // tenths and finer (always 0), "tt" "t" AM or PM; text in quotes and a
    // character after a backslash stand for themselves, as does anything else.
    static std::string FormatTime(std::int64_t timestamp, std::string_view format = DEFAULT_FORMAT);
};

}  // namespace tabby
