#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tabby {

// The number conventions of a culture: what separates the decimals and what
// groups the thousands. The current culture shapes every number that Format
// writes; the invariant one is for data, never for display.
struct Culture {
    std::string name;
    std::string decimalSeparator;
    std::string groupSeparator;

    static const Culture& Invariant();
    // A culture by its name ("fr-FR"); nullptr when it is not one of ours.
    static const Culture* Find(std::string_view name);
    static const Culture& Current();
    // Throws std::invalid_argument for a name that Find does not know.
    static void SetCurrent(std::string_view name);

    // Reads a number written in this culture: optional sign, digits with group
    // separators, decimals, exponent; surrounding spaces allowed.
    std::optional<double> ParseDouble(std::string_view text) const;
    // Reads a whole number: optional sign, digits with group separators.
    std::optional<long long> ParseInt(std::string_view text) const;
};

}  // namespace tabby
