/*
 * Supplies the current Unix time and turns timestamps into UTC day numbers and text. Timestamp
 * reads the system clock unless SetNowForTest has stored a fixed value in an atomic. FormatTime
 * splits a timestamp into calendar fields once, then scans the format from left to right, copying
 * literal text and handing each run of a specifier letter to Field.
 */
#include "engine/time/TimeUtil.h"

#include <array>
#include <atomic>
#include <chrono>
#include <limits>

namespace tabby {

namespace {

// The time a test stopped the clock at; read from any thread that logs.
constexpr std::int64_t CLOCK_RUNS = std::numeric_limits<std::int64_t>::min();
// CLOCK_RUNS means the system clock is in use, so that one value cannot serve as a stopped time.
std::atomic<std::int64_t> g_stoppedAt{CLOCK_RUNS};

constexpr std::array<std::string_view, 12> MONTHS{"January",   "February", "March",    "April",
                                                  "May",       "June",     "July",     "August",
                                                  "September", "October",  "November", "December"};
constexpr std::array<std::string_view, 7> WEEKDAYS{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                   "Thursday", "Friday", "Saturday"};

struct Civil {
    int year;
    int month;  // 1 to 12
    int day;
    int weekday;  // 0 for Sunday
    int hour;
    int minute;
    int second;
};

Civil ToCivil(std::int64_t timestamp) {
    using namespace std::chrono;
    sys_seconds instant{seconds{timestamp}};
    // Rounding towards the past keeps the time of day from being negative: timestamp -1 gives
    // 1969-12-31 23:59:59, where truncation would pick 1970-01-01 and leave -1 second.
    sys_days day = floor<days>(instant);
    year_month_day date{day};
    hh_mm_ss time{instant - day};
    return {static_cast<int>(date.year()),
            static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day())),
            static_cast<int>(weekday{day}.c_encoding()),
            static_cast<int>(time.hours().count()),
            static_cast<int>(time.minutes().count()),
            static_cast<int>(time.seconds().count())};
}

// `value` with at least `digits` digits.
std::string Padded(int value, size_t digits) {
    // The sign is set aside so that the zeros go between it and the digits: -5 with 4 digits
    // becomes -0005.
    std::string text = std::to_string(value < 0 ? -value : value);
    if (text.size() < digits) {
        text.insert(0, digits - text.size(), '0');
    }
    return value < 0 ? "-" + text : text;
}

// The text of `count` repeats of the specifier letter `letter`.
std::string Field(const Civil& c, char letter, size_t count) {
    // Runs longer than two still ask for two digits: 7 becomes "7" for one letter and "07" for two
    // or more.
    auto number = [count](int value) { return Padded(value, count >= 2 ? 2 : 1); };
    switch (letter) {
        case 'y':
            return count <= 2 ? Padded(c.year % 100, count) : Padded(c.year, count);
        case 'M':
            return count >= 4   ? std::string(MONTHS[static_cast<size_t>(c.month - 1)])
                   : count == 3 ? std::string(MONTHS[static_cast<size_t>(c.month - 1)].substr(0, 3))
                                : number(c.month);
        case 'd':
            return count >= 4   ? std::string(WEEKDAYS[static_cast<size_t>(c.weekday)])
                   : count == 3 ? std::string(WEEKDAYS[static_cast<size_t>(c.weekday)].substr(0, 3))
                                : number(c.day);
        case 'H':
            return number(c.hour);
        case 'h':
            // Hours 0 and 12 both read 12; 13 reads 1.
            return number(c.hour % 12 == 0 ? 12 : c.hour % 12);
        case 'm':
            return number(c.minute);
        case 's':
            return number(c.second);
        case 'f':
            return std::string(count, '0');
        case 't':
            return std::string(c.hour < 12 ? "AM" : "PM").substr(0, count >= 2 ? 2 : 1);
        default:
            return std::string(count, letter);
    }
}

bool IsSpecifier(char letter) {
    // Must match the cases in Field: a letter missing here is copied as literal text and does not
    // reach Field.
    return std::string_view("yMdHhmsft").find(letter) != std::string_view::npos;
}

}  // namespace

std::int64_t TimeUtil::Timestamp() {
    // One load serves both the test and the result, so a change by another thread in between
    // cannot make this return CLOCK_RUNS.
    if (std::int64_t stopped = g_stoppedAt.load(); stopped != CLOCK_RUNS) {
        return stopped;
    }
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

void TimeUtil::SetNowForTest(std::optional<std::int64_t> timestamp) {
    g_stoppedAt.store(timestamp.value_or(CLOCK_RUNS));
}

std::int64_t TimeUtil::UtcDay(std::int64_t timestamp) {
    using namespace std::chrono;
    return floor<days>(sys_seconds(seconds(timestamp))).time_since_epoch().count();
}

std::string TimeUtil::FormatTime(std::int64_t timestamp, std::string_view format) {
    Civil civil = ToCivil(timestamp);
    std::string out;
    for (size_t i = 0; i < format.size();) {
        char c = format[i];
        if (c == '\'' || c == '"') {
            size_t end = format.find(c, i + 1);
            // An unclosed quote takes the rest of the format; `i` then passes the end and the loop
            // stops. For 'at' HH, `end` is 3, the text copied is at, and `i` moves on to 4.
            end = end == std::string_view::npos ? format.size() : end;
            out.append(format.substr(i + 1, end - i - 1));
            i = end + 1;
        } else if (c == '\\' && i + 1 < format.size()) {
            out.push_back(format[i + 1]);
            i += 2;
        } else if (IsSpecifier(c)) {
            size_t run = format.find_first_not_of(c, i);
            // In yyyy-MM the run at 0 stops at 4, so its length is 4; the one at 5 reaches the
            // end, so its length is 7 - 5 = 2.
            run = (run == std::string_view::npos ? format.size() : run) - i;
            out.append(Field(civil, c, run));
            i += run;
        } else {
            // A backslash that ends the format also lands here and is written as it is.
            out.push_back(c);
            ++i;
        }
    }
    return out;
}

}  // namespace tabby
