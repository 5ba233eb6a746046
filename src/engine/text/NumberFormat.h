#pragma once

#include <string>
#include <string_view>

#include "engine/text/Culture.h"

namespace tabby {

// Numbers to text with a format specifier, as composite formatting uses them:
//   ""     whole numbers plainly; fractions in the shortest text that reads back
//          the same value, with an exponent ("1E+15") from 1e15 up or below 1e-4
//   Dn     whole numbers with at least n digits
//   Fn Nn  n decimals (2 when n is absent); N also groups the thousands
//   custom 0 (a digit always), # (a digit if any), . (decimals), , (grouping);
//          other characters are copied: "00" writes 5 as 05, "x0" as x5
// Throws std::invalid_argument for a specifier that does not apply, and for a
// precision n beyond MAX_PRECISION (a text from a file cannot ask for a million digits).
class NumberFormat {
public:
    static constexpr int MAX_PRECISION = 99;

    static std::string Integer(long long value, std::string_view spec, const Culture& culture);
    static std::string Unsigned(unsigned long long value, std::string_view spec,
                                const Culture& culture);
    static std::string Real(double value, std::string_view spec, const Culture& culture);
    // As Real, with the shortest text that reads back the same float.
    static std::string Single(float value, std::string_view spec, const Culture& culture);
};

}  // namespace tabby
