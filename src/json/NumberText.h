#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tabby {

// Numbers in the general format of the data and display texts: the shortest of
// fixed and scientific notation for a given number of significant digits, with
// trailing zeros dropped. Scientific notation is used when the decimal exponent
// is below -5 or at least the precision, written as E, a sign and two or more
// digits ("1E+21", "1.5E-07"). Zero of either sign is "0"; the non-finite values
// are "NaN", "Infinity" and "-Infinity".
class NumberText {
public:
    static constexpr int FLOAT_DIGITS = 7;
    static constexpr int DOUBLE_DIGITS = 15;
    // Precisions are taken between 1 and MAX_DIGITS.
    static constexpr int MAX_DIGITS = 17;

    // Whether the text has a decimal separator or an exponent.
    static bool AppendGeneral(std::string& out, double value, int precision,
                              std::string_view decimalSeparator);
    // The same for the exact value of a float.
    static bool AppendGeneral(std::string& out, float value, int precision,
                              std::string_view decimalSeparator);
    static std::string General(double value, int precision, std::string_view decimalSeparator);
    static std::string General(float value, int precision, std::string_view decimalSeparator);

    // Reads a number written as in JSON (an optional minus, digits, an optional
    // point with digits, an optional exponent), correctly rounded to the type. A
    // magnitude too small for the type reads as zero of the same sign; one too
    // large, or a text of another form, gives nothing.
    static std::optional<float> ParseFloat(std::string_view text);
    static std::optional<double> ParseDouble(std::string_view text);
};

}  // namespace tabby
