#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tabby {

// A number token taken apart while it was read: while digits is at most
// EXACT_DIGITS its value is exactly (negative ? -1 : 1) * mantissa * 10^exponent;
// past that, mantissa and exponent mean nothing.
struct NumberParts {
    static constexpr int EXACT_DIGITS = 19;

    uint64_t mantissa = 0;
    int digits = 0;  // significant digits, from the first one that is not zero
    int exponent = 0;
    bool negative = false;
    bool whole = true;  // neither a fraction nor an exponent

    // Numbers that need no general conversion. Whole numbers of up to 18 digits:
    std::optional<int64_t> ShortWhole() const {
        if (!whole || digits > 18) {
            return std::nullopt;
        }
        auto magnitude = static_cast<int64_t>(mantissa);
        return negative ? -magnitude : magnitude;
    }
    // and fractions whose digits and power of ten are exact doubles: one double
    // operation rounds them correctly, and rounding that double to a float then
    // rounds correctly too, a double having more than twice a float's precision
    // and two bits to spare.
    std::optional<float> ShortFloat() const {
        static constexpr double POWERS[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        constexpr uint64_t EXACT_DOUBLE = uint64_t{1} << 53;
        if (whole || digits > EXACT_DIGITS || mantissa > EXACT_DOUBLE || exponent < -22 ||
            exponent > 22) {
            return std::nullopt;
        }
        auto real = static_cast<double>(mantissa);
        real = exponent < 0 ? real / POWERS[-exponent] : real * POWERS[exponent];
        auto single = static_cast<float>(real);
        return negative ? -single : single;
    }
};

// The message of text that ends inside a token or inside the top-level value.
inline constexpr const char* INCOMPLETE_JSON_TEXT = "Input doesn't evaluate to proper JSON text";

// The character level of the reader: cuts UTF-8 text into tokens. A token is a
// punctuation character ({ } [ ] , :), a string (reported as the character code
// of the double quote, whatever quote opened it), a number, or one of the
// literals true, false and null (reported as the matching ParserToken).
class Lexer {
public:
    // The text must outlive the lexer: strings without escapes are views into it.
    explicit Lexer(std::string_view input);
    Lexer(const Lexer&) = delete;
    Lexer& operator=(const Lexer&) = delete;
    // Starts over on another text.
    void SetInput(std::string_view input);

    bool AllowComments() const { return _allowComments; }
    void SetAllowComments(bool allow) { _allowComments = allow; }
    bool AllowSingleQuotedStrings() const { return _allowSingleQuotes; }
    void SetAllowSingleQuotedStrings(bool allow) { _allowSingleQuotes = allow; }

    // Moves to the next token; false once only white space and comments are left.
    // Throws JsonException for a character that cannot start or continue a token,
    // and INCOMPLETE_JSON_TEXT for a token cut off by the end of the text.
    bool NextToken() {
        // Compact text has each token right where the last one ended.
        if (_pos < _input.size()) {
            char c = _input[_pos];
            // and text written by hand mostly one space after it ("[1, 2]", "a": 1).
            if (c == ' ' && _pos + 1 < _input.size()) {
                c = _input[++_pos];
            }
            if (IsPunctuation(c)) {
                _token = c;
                ++_pos;
                return true;
            }
            if (c == '"') {
                ReadString('"');
                return true;
            }
            if (c == '-' || (c >= '0' && c <= '9')) {
                ReadNumber();
                return true;
            }
        }
        return ReadToken();
    }

    bool EndOfInput() const { return _endOfInput; }
    // A ParserToken value or a punctuation character code.
    int Token() const { return _token; }
    // The decoded text of a string token, or the text of a number token. Valid
    // until the second call of NextToken after this one, so that a reader that
    // looks one token ahead can still hand it out.
    std::string_view StringValue() const { return _value; }
    // The parts of a number token.
    const NumberParts& Number() const { return _number; }

private:
    static bool IsPunctuation(char c) {
        return c == ',' || c == ':' || c == '[' || c == ']' || c == '{' || c == '}';
    }
    bool ReadToken();
    bool SkipSpaceAndComments();
    void SkipComment();
    void ReadString(char quote);
    // The rest of a string from its first escape on, at `stop`.
    void ReadEscapedString(char quote, size_t start, size_t stop);
    // Decodes the escape after a backslash, at `p`, to `out` and moves `out`
    // past what it wrote; returns the end of the escape.
    const char* ReadEscape(const char* p, char*& out);
    // The four hexadecimal digits at `p`, moving `p` past them.
    char32_t ReadHexUnit(const char*& p);
    void ReadNumber();
    // The fraction and exponent of a number from `p`, its point or e; returns their end.
    const char* ReadFraction(const char* p, const char* end, NumberParts& number);
    void ReadLiteral(std::string_view word, int token);
    [[noreturn]] void Fail() const;
    // Fails at the character under `at`, or as incomplete at the end of the text.
    [[noreturn]] void FailAt(const char* at);
    [[noreturn]] static void FailIncomplete();

    std::string_view _input;
    size_t _pos = 0;
    int _token = 0;
    std::string_view _value;
    NumberParts _number;
    // Escaped strings are decoded into the two buffers in turn.
    std::string _buffers[2];
    std::string* _buffer = &_buffers[0];
    bool _endOfInput = false;
    bool _allowComments = true;
    bool _allowSingleQuotes = true;
};

}  // namespace tabby
