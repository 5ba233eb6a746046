#include "json/NumberText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <system_error>
#include <type_traits>

namespace tabby {

namespace {

template <class T>
bool ParseWhole(std::string_view text, T& value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// Whether a number text that does not fit a floating type is too small rather
// than too large: its first significant digit stands for a negative power of ten.
bool Underflows(std::string_view text) {
    size_t mantissaEnd = std::min(text.find_first_of("eE"), text.size());
    int exponent = 0;
    if (mantissaEnd < text.size()) {
        std::string_view digits = text.substr(mantissaEnd + 1);
        if (digits[0] == '+') {
            digits.remove_prefix(1);
        }
        if (!ParseWhole(digits, exponent)) {
            return digits[0] == '-';
        }
    }
    std::string_view mantissa = text.substr(0, mantissaEnd);
    size_t point = std::min(mantissa.find('.'), mantissa.size());
    size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos) {
        return true;
    }
    long power =
        first < point ? static_cast<long>(point - first) - 1 : -static_cast<long>(first - point);
    return power + exponent < 0;
}

template <class T>
std::optional<T> ParseReal(std::string_view text) {
    T value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (end != text.data() + text.size()) {
        return std::nullopt;
    }
    if (error == std::errc()) {
        return value;
    }
    if (error == std::errc::result_out_of_range && Underflows(text)) {
        return text[0] == '-' ? -T(0) : T(0);
    }
    return std::nullopt;
}

}  // namespace

namespace {

template <size_t COUNT>
constexpr std::array<uint64_t, COUNT> Powers(uint64_t base) {
    std::array<uint64_t, COUNT> powers{};
    powers[0] = 1;
    for (size_t i = 1; i < COUNT; ++i) {
        powers[i] = powers[i - 1] * base;
    }
    return powers;
}

// Up to 5^27, the largest in 64 bits.
constexpr auto POWERS_OF_5 = Powers<28>(5);
// Up to 10^19, the largest in 64 bits.
constexpr auto POWERS_OF_10 = Powers<20>(10);

// A number rounded to a precision: exactly that many significant digits, the
// decimal exponent of the first one, and the sign.
struct Decimal {
    uint64_t significand = 0;
    int exponent = 0;
    bool negative = false;
};

// Takes apart to_chars' "-d.ddde+XX"; nothing if it has more than `precision` digits.
std::optional<Decimal> Split(const char* text, const char* end, int precision) {
    Decimal result;
    result.negative = text[0] == '-';
    const char* c = result.negative ? text + 1 : text;
    result.significand = static_cast<uint64_t>(*c++ - '0');
    int count = 1;
    if (*c == '.') {
        for (++c; *c != 'e'; ++c) {
            result.significand = result.significand * 10 + static_cast<uint64_t>(*c - '0');
            ++count;
        }
    }
    std::from_chars(c[1] == '+' ? c + 2 : c + 1, end, result.exponent);
    if (count > precision) {
        return std::nullopt;
    }
    result.significand *= POWERS_OF_10[precision - count];
    return result;
}

// Whether no other decimal of `precision` digits can lie nearer to the value
// than one that reads back as it: the value's binary spacing (ulp) is no wider
// than the spacing of such decimals around 10^exponent.
template <class T>
bool NearestAtPrecision(T value, int exponent, int precision) {
    if (std::abs(value) < std::numeric_limits<T>::min()) {
        return false;
    }
    int ulpExponent = std::ilogb(value) + 1 - std::numeric_limits<T>::digits;
    constexpr double LOG10_2 = 0.30102999566398120;
    return ulpExponent * LOG10_2 <= exponent - (precision - 1) - 0.01;
}

__extension__ using uint128_t = unsigned __int128;

// The integers that hold a type's exact scaled values: a float's mantissa
// times 5^17 fits 64 bits, a double's times 5^27 fits 128.
template <class T>
struct Exact;
template <>
struct Exact<float> {
    using Bits = uint32_t;
    using Wide = uint64_t;
    static constexpr int MAX_SCALE = 17;
};
template <>
struct Exact<double> {
    using Bits = uint64_t;
    using Wide = uint128_t;
    static constexpr int MAX_SCALE = 27;
};

int BitWidth(uint64_t value) {
    return std::bit_width(value);
}

int BitWidth(uint128_t value) {
    auto high = static_cast<uint64_t>(value >> 64);
    return high != 0 ? 64 + std::bit_width(high) : std::bit_width(static_cast<uint64_t>(value));
}

// value / 2^shift rounded to the nearest integer, halves to even. Which way a
// value goes is as good as random, so this has no branch to mispredict.
template <class Wide>
Wide RoundedShift(Wide value, int shift) {
    Wide quotient = value >> shift;
    Wide remainder = value & ((Wide(1) << shift) - 1);
    Wide half = Wide(1) << (shift - 1);
    return quotient + ((remainder > half) | ((remainder == half) & quotient & 1));
}

// value / divisor rounded to the nearest integer, halves to even.
template <class Wide>
Wide RoundedQuotient(Wide value, Wide divisor) {
    Wide quotient = value / divisor;
    Wide remainder = value % divisor;
    Wide rest = divisor - remainder;
    return quotient + ((remainder > rest) | ((remainder == rest) & quotient & 1));
}

// mantissa * 2^exponent * 10^scale rounded to an integer, when every step fits
// the wide integer.
template <class T>
std::optional<uint64_t> Scaled(typename Exact<T>::Wide mantissa, int exponent, int scale) {
    using Wide = typename Exact<T>::Wide;
    constexpr int BITS = sizeof(Wide) * 8;
    Wide divisor = 1;
    if (scale >= 0) {
        if (scale > Exact<T>::MAX_SCALE) {
            return std::nullopt;
        }
        mantissa *= POWERS_OF_5[scale];
        exponent += scale;
    } else {
        if (-scale >= static_cast<int>(POWERS_OF_10.size())) {
            return std::nullopt;
        }
        divisor = POWERS_OF_10[-scale];
    }
    if (exponent >= 0) {
        if (exponent >= BITS - BitWidth(mantissa)) {
            return std::nullopt;
        }
        return static_cast<uint64_t>(RoundedQuotient(mantissa << exponent, divisor));
    }
    if (divisor == 1) {
        if (-exponent >= BITS) {
            return std::nullopt;
        }
        return static_cast<uint64_t>(RoundedShift(mantissa, -exponent));
    }
    if (-exponent >= BITS - BitWidth(divisor)) {
        return std::nullopt;
    }
    return static_cast<uint64_t>(RoundedQuotient(mantissa, divisor << -exponent));
}

// The value rounded exactly with integer arithmetic, no text conversion: fast
// for the magnitudes data files have, from about 10^(precision - 18) to 2^64
// for floats and from 10^(precision - 28) to 10^33 for doubles.
template <class T>
std::optional<Decimal> RoundExactly(T value, int precision) {
    using Bits = typename Exact<T>::Bits;
    using Wide = typename Exact<T>::Wide;
    constexpr int FRACTION_BITS = std::numeric_limits<T>::digits - 1;
    constexpr int LEAST_EXPONENT =
        std::numeric_limits<T>::min_exponent - std::numeric_limits<T>::digits;
    auto bits = std::bit_cast<Bits>(value);
    Wide mantissa = bits & ((Bits(1) << FRACTION_BITS) - 1);
    int biased = static_cast<int>((bits << 1) >> (FRACTION_BITS + 1));
    int exponent = LEAST_EXPONENT;
    if (biased != 0) {
        mantissa |= Wide(1) << FRACTION_BITS;
        exponent = biased + LEAST_EXPONENT - 1;
    }
    int log2 = exponent + BitWidth(mantissa) - 1;
    // floor(log2 * log10(2)) for |log2| up to 2620: the value's decimal exponent
    // or one less. Rounding up to the next power of ten raises it once more.
    int decimal = (log2 * 315653) >> 20;
    while (true) {
        std::optional<uint64_t> scaled = Scaled<T>(mantissa, exponent, precision - 1 - decimal);
        if (!scaled) {
            return std::nullopt;
        }
        if (*scaled < POWERS_OF_10[precision]) {
            return Decimal{*scaled, decimal, value < 0};
        }
        ++decimal;
    }
}

// The value correctly rounded to `precision` significant digits.
template <class T>
Decimal Round(T value, int precision) {
    if (std::optional<Decimal> exact = RoundExactly(value, precision)) {
        return *exact;
    }
    char text[48];
    // The shortest text that reads back as the value is that rounding when it
    // has no more digits and nothing nearer exists. This is much faster than
    // rounding the exact value.
    const char* end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::scientific).ptr;
    if (std::optional<Decimal> shortest = Split(text, end, precision)) {
        // A value just below a power of ten has the decimals below it, ten
        // times closer together, as its neighbours.
        bool power = shortest->significand == POWERS_OF_10[precision - 1];
        if (NearestAtPrecision(value, shortest->exponent - (power ? 1 : 0), precision)) {
            return *shortest;
        }
    }
    end = std::to_chars(text, text + sizeof text, static_cast<double>(value),
                        std::chars_format::scientific, precision - 1)
              .ptr;
    return *Split(text, end, precision);
}

// "00" to "99": two digits per division halves the chain of dependent divisions.
constexpr std::array<char, 200> DIGIT_PAIRS = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[static_cast<size_t>(2 * i)] = static_cast<char>('0' + i / 10);
        pairs[static_cast<size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// Writes the last `count` digits of `value` just before `end`; returns the
// digits left over.
template <class T>
T PutDigits(char* end, T value, int count) {
    for (; count >= 2; count -= 2) {
        auto pair = static_cast<size_t>(value % 100);
        value /= 100;
        end -= 2;
        end[0] = DIGIT_PAIRS[2 * pair];
        end[1] = DIGIT_PAIRS[2 * pair + 1];
    }
    if (count == 1) {
        *--end = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    return value;
}

// The same for up to 19 digits. Past eight, the last eight and the ones before
// them are written from two independent quotients, which the processor works
// out side by side.
uint64_t PutLastDigits(char* end, uint64_t value, int count) {
    constexpr uint64_t EIGHT_DIGITS = 100000000;
    if (count <= 8) {
        return PutDigits(end, value, count);
    }
    PutDigits(end, static_cast<uint32_t>(value % EIGHT_DIGITS), 8);
    return PutDigits(end - 8, value / EIGHT_DIGITS, count - 8);
}

char* Put(char* at, std::string_view text) {
    for (char c : text) {
        *at++ = c;
    }
    return at;
}

// The end of the digits from `fraction` to `end` without their trailing
// zeros, or the start of the separator before them if nothing is left.
char* TrimFraction(char* fraction, char* end, std::string_view separator) {
    while (end > fraction && end[-1] == '0') {
        --end;
    }
    return end == fraction ? fraction - separator.size() : end;
}

// Lays the digits out in fixed or scientific notation. They are written in
// place: bytes written one by one into a scratch buffer and copied on at once
// would stall the copy's wide loads.
bool Append(std::string& out, const Decimal& number, int precision,
            std::string_view decimalSeparator) {
    size_t start = out.size();
    // At most a sign, 17 digits, four zeros or a five-character exponent, and
    // the separator.
    out.resize(start + 23 + decimalSeparator.size());
    char* at = out.data() + start;
    if (number.negative) {
        *at++ = '-';
    }
    uint64_t value = number.significand;
    int exponent = number.exponent;
    bool marked = true;
    if (exponent > -5 && exponent < precision) {
        if (exponent >= 0) {
            int whole = exponent + 1;
            char* point = at + whole;
            char* fraction = Put(point, decimalSeparator);
            char* end = fraction + (precision - whole);
            value = PutLastDigits(end, value, precision - whole);
            PutLastDigits(point, value, whole);
            at = TrimFraction(fraction, end, decimalSeparator);
            marked = at != point;
        } else {
            *at++ = '0';
            at = Put(at, decimalSeparator);
            at = std::fill_n(at, -exponent - 1, '0') + precision;
            PutLastDigits(at, value, precision);
            // The first digit is not zero.
            while (at[-1] == '0') {
                --at;
            }
        }
    } else {
        char* first = at;
        char* fraction = Put(at + 1, decimalSeparator);
        char* end = fraction + (precision - 1);
        value = PutLastDigits(end, value, precision - 1);
        *first = static_cast<char>('0' + value);
        at = TrimFraction(fraction, end, decimalSeparator);
        *at++ = 'E';
        *at++ = exponent < 0 ? '-' : '+';
        int magnitude = std::abs(exponent);
        int digits = magnitude < 100 ? 2 : 3;
        at += digits;
        PutLastDigits(at, static_cast<uint64_t>(magnitude), digits);
    }
    out.resize(static_cast<size_t>(at - out.data()));
    return marked;
}

}  // namespace

bool NumberText::AppendGeneral(std::string& out, double value, int precision,
                               std::string_view decimalSeparator) {
    if (std::isnan(value)) {
        out += "NaN";
        return false;
    }
    if (std::isinf(value)) {
        out += value > 0 ? "Infinity" : "-Infinity";
        return false;
    }
    if (value == 0) {
        out += '0';
        return false;
    }
    precision = std::clamp(precision, 1, MAX_DIGITS);
    return Append(out, Round(value, precision), precision, decimalSeparator);
}

bool NumberText::AppendGeneral(std::string& out, float value, int precision,
                               std::string_view decimalSeparator) {
    if (!std::isfinite(value) || value == 0) {
        return AppendGeneral(out, static_cast<double>(value), precision, decimalSeparator);
    }
    precision = std::clamp(precision, 1, MAX_DIGITS);
    return Append(out, Round(value, precision), precision, decimalSeparator);
}

std::string NumberText::General(double value, int precision, std::string_view decimalSeparator) {
    std::string out;
    AppendGeneral(out, value, precision, decimalSeparator);
    return out;
}

std::string NumberText::General(float value, int precision, std::string_view decimalSeparator) {
    std::string out;
    AppendGeneral(out, value, precision, decimalSeparator);
    return out;
}

}  // namespace tabby

namespace tabby {

std::optional<float> NumberText::ParseFloat(std::string_view text) {
    return ParseReal<float>(text);
}

std::optional<double> NumberText::ParseDouble(std::string_view text) {
    return ParseReal<double>(text);
}

}  // namespace tabby
