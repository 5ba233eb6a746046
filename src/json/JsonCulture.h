#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tabby {

// The number conventions of the token model's display side: the plain text of a
// number token (ToString) and numbers kept in string tokens (OptInt, OptFloat...).
// JSON text itself never depends on it. The game keeps it in step with the
// display culture; it is invariant until then. Main thread only.
struct JsonCulture {
    std::string decimalSeparator = ".";
    std::string groupSeparator = ",";

    static const JsonCulture& Current();
    static void SetCurrent(JsonCulture culture);

    // The general format: up to 7 significant digits for floats, 15 for doubles.
    std::string Format(float value) const;
    std::string Format(double value) const;

    // Whole numbers: surrounding white space and a leading sign allowed.
    std::optional<int32_t> ParseInt32(std::string_view text) const;
    std::optional<int64_t> ParseInt64(std::string_view text) const;
    // Also a decimal separator, an exponent, group separators in the whole part,
    // and the words NaN, Infinity and -Infinity. Too large a magnitude gives nothing.
    std::optional<float> ParseSingle(std::string_view text) const;
    std::optional<double> ParseDouble(std::string_view text) const;

private:
    std::optional<std::string> Normalize(std::string_view text) const;
};

}  // namespace tabby
