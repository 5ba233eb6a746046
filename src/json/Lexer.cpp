#include "json/Lexer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "json/JsonException.h"
#include "json/ParserToken.h"
#include "json/Utf.h"

namespace tabby {

namespace {

bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

constexpr std::array<int8_t, 256> HEX_VALUES = [] {
    std::array<int8_t, 256> values{};
    values.fill(-1);
    for (int i = 0; i < 10; ++i) {
        values['0' + i] = static_cast<int8_t>(i);
    }
    for (int i = 0; i < 6; ++i) {
        values['a' + i] = static_cast<int8_t>(10 + i);
        values['A' + i] = static_cast<int8_t>(10 + i);
    }
    return values;
}();

// The value of a hexadecimal digit, -1 for another character.
int HexValue(char c) {
    return HEX_VALUES[static_cast<unsigned char>(c)];
}

// The characters that may follow a number: white space, a comma, ] and }.
constexpr std::array<bool, 256> ENDS_NUMBER = [] {
    std::array<bool, 256> ends{};
    for (char c : {' ', '\t', '\n', '\v', '\f', '\r', ',', ']', '}'}) {
        ends[static_cast<unsigned char>(c)] = true;
    }
    return ends;
}();

bool IsHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The bytes of `bytes` that are `quote` or a backslash, each as its top bit;
// only the lowest flagged byte is sure to be one, the first in the text.
uint64_t StopBytes(uint64_t bytes, char quote) {
    constexpr uint64_t ONES = 0x0101010101010101ULL;
    constexpr uint64_t HIGHS = 0x8080808080808080ULL;
    const uint64_t quotes = ONES * static_cast<unsigned char>(quote);
    const uint64_t backslashes = ONES * static_cast<unsigned char>('\\');
    uint64_t x = bytes ^ quotes;
    uint64_t y = bytes ^ backslashes;
    return (((x - ONES) & ~x) | ((y - ONES) & ~y)) & HIGHS;
}

// The position of the first `quote` or backslash at or after `pos`, or the
// text's size; eight bytes at a time where it can.
size_t FindStringStop(std::string_view text, size_t pos, char quote) {
    for (; pos + 8 <= text.size(); pos += 8) {
        uint64_t bytes;
        std::memcpy(&bytes, text.data() + pos, 8);
        if (uint64_t found = StopBytes(bytes, quote); found != 0) {
            return pos + static_cast<size_t>(std::countr_zero(found) / 8);
        }
    }
    while (pos < text.size() && text[pos] != quote && text[pos] != '\\') {
        ++pos;
    }
    return pos;
}

// What the escapes of one character stand for; 0 for the others.
constexpr std::array<char, 256> SIMPLE_ESCAPES = [] {
    std::array<char, 256> escapes{};
    for (char c : {'"', '\'', '/', '\\'}) {
        escapes[static_cast<unsigned char>(c)] = c;
    }
    escapes['b'] = '\b';
    escapes['f'] = '\f';
    escapes['n'] = '\n';
    escapes['r'] = '\r';
    escapes['t'] = '\t';
    return escapes;
}();

// The first character at or after `p` that is not a space. Indented text has a
// run of spaces on every line: it is passed eight characters at a time.
const char* SkipSpaceRun(const char* p, const char* end) {
    constexpr uint64_t SPACES = 0x2020202020202020ULL;
    for (; p + 8 <= end; p += 8) {
        uint64_t bytes;
        std::memcpy(&bytes, p, 8);
        // The lowest byte that differs from a space is the first one in the text.
        if (uint64_t others = bytes ^ SPACES; others != 0) {
            return p + std::countr_zero(others) / 8;
        }
    }
    while (p < end && *p == ' ') {
        ++p;
    }
    return p;
}

}  // namespace

Lexer::Lexer(std::string_view input) : _input(input) {}

void Lexer::SetInput(std::string_view input) {
    _input = input;
    _pos = 0;
    _endOfInput = false;
}

// Inline: most tokens of indented text come after white space.
inline bool Lexer::SkipSpaceAndComments() {
    const char* const begin = _input.data();
    const char* const end = begin + _input.size();
    // A local position: stepping `_pos` would reload the text at every
    // character, as a store through a char pointer may change anything.
    const char* p = begin + _pos;
    while (p < end) {
        if (*p == ' ') {
            p = SkipSpaceRun(p, end);
        } else if (IsSpace(*p)) {
            ++p;
        } else if (*p == '/' && _allowComments) {
            _pos = static_cast<size_t>(p - begin);
            SkipComment();
            p = begin + _pos;
        } else {
            _pos = static_cast<size_t>(p - begin);
            return true;
        }
    }
    _pos = _input.size();
    return false;
}

bool Lexer::ReadToken() {
    if (!SkipSpaceAndComments()) {
        _endOfInput = true;
        return false;
    }
    char c = _input[_pos];
    switch (c) {
        case '{':
        case '}':
        case '[':
        case ']':
        case ',':
        case ':':
            ++_pos;
            _token = c;
            return true;
        case '"':
            ReadString('"');
            return true;
        case '\'':
            if (!_allowSingleQuotes) {
                Fail();
            }
            ReadString('\'');
            return true;
        case 't':
            ReadLiteral("true", static_cast<int>(ParserToken::True));
            return true;
        case 'f':
            ReadLiteral("false", static_cast<int>(ParserToken::False));
            return true;
        case 'n':
            ReadLiteral("null", static_cast<int>(ParserToken::Null));
            return true;
        default:
            if (c == '-' || IsDigit(c)) {
                ReadNumber();
                return true;
            }
            Fail();
    }
}

void Lexer::SkipComment() {
    ++_pos;
    if (_pos >= _input.size()) {
        FailIncomplete();
    }
    char kind = _input[_pos];
    if (kind == '/') {
        size_t end = _input.find('\n', _pos);
        _pos = end == std::string_view::npos ? _input.size() : end + 1;
    } else if (kind == '*') {
        // A block comment left open runs to the end of the text.
        size_t end = _input.find("*/", _pos + 1);
        _pos = end == std::string_view::npos ? _input.size() : end + 2;
    } else {
        Fail();
    }
}

void Lexer::ReadString(char quote) {
    _token = '"';
    size_t start = ++_pos;
    size_t stop = FindStringStop(_input, start, quote);
    if (stop < _input.size() && _input[stop] == quote) {
        _value = _input.substr(start, stop - start);
        _pos = stop + 1;
        return;
    }
    ReadEscapedString(quote, start, stop);
}

void Lexer::ReadEscapedString(char quote, size_t start, size_t stop) {
    const char* const text = _input.data();
    const char* const end = text + _input.size();
    // The buffers keep their size from string to string and only grow, so
    // that a string costs neither an allocation nor clearing of the room.
    _buffer = _buffer == &_buffers[0] ? &_buffers[1] : &_buffers[0];
    std::string& buffer = *_buffer;
    auto reserve = [&](char* out, size_t more) {
        size_t used = static_cast<size_t>(out - buffer.data());
        if (buffer.size() - used < more) {
            buffer.resize(std::max(used + more, buffer.size() * 2));
        }
        return buffer.data() + used;
    };
    char* out = reserve(buffer.data(), stop - start);
    std::memcpy(out, text + start, stop - start);
    out += stop - start;
    // Room for an escape's up to four bytes or a run's eight, written whole.
    constexpr size_t ROOM = 8;
    const char* p = text + stop;
    // At the start of each round `p` is at the end of the text, the quote or a backslash.
    while (p < end && *p != quote) {
        out = reserve(out, ROOM);
        p = ReadEscape(p + 1, out);
        // The run after the escape is copied eight bytes at a time, the bytes
        // past its end included: the next round overwrites them.
        while (true) {
            out = reserve(out, ROOM);
            if (end - p < 8) {
                while (p < end && *p != quote && *p != '\\') {
                    *out++ = *p++;
                }
                break;
            }
            uint64_t bytes;
            std::memcpy(&bytes, p, 8);
            std::memcpy(out, &bytes, 8);
            if (uint64_t found = StopBytes(bytes, quote); found != 0) {
                auto length = static_cast<size_t>(std::countr_zero(found) / 8);
                p += length;
                out += length;
                break;
            }
            p += 8;
            out += 8;
        }
    }
    if (p == end) {
        FailIncomplete();
    }
    _value = std::string_view(buffer.data(), static_cast<size_t>(out - buffer.data()));
    _pos = static_cast<size_t>(p - text) + 1;
}

const char* Lexer::ReadEscape(const char* p, char*& out) {
    const char* const end = _input.data() + _input.size();
    if (p == end) {
        FailIncomplete();
    }
    if (char simple = SIMPLE_ESCAPES[static_cast<unsigned char>(*p)]; simple != 0) {
        *out++ = simple;
        return p + 1;
    }
    if (*p != 'u') {
        FailAt(p);
    }
    ++p;
    char32_t unit = ReadHexUnit(p);
    if (IsHighSurrogate(unit)) {
        // Joined with a directly following escaped low surrogate; alone it is not a character.
        if (end - p >= 2 && p[0] == '\\' && p[1] == 'u') {
            const char* low = p + 2;
            char32_t lowUnit = ReadHexUnit(low);
            if (IsLowSurrogate(lowUnit)) {
                out = Utf::Put(out, 0x10000 + ((unit - 0xD800) << 10) + (lowUnit - 0xDC00));
                return low;
            }
        }
        out = Utf::Put(out, Utf::REPLACEMENT);
        return p;
    }
    out = Utf::Put(out, IsLowSurrogate(unit) ? Utf::REPLACEMENT : unit);
    return p;
}

char32_t Lexer::ReadHexUnit(const char*& p) {
    const char* const end = _input.data() + _input.size();
    if (end - p >= 4) {
        int a = HexValue(p[0]);
        int b = HexValue(p[1]);
        int c = HexValue(p[2]);
        int d = HexValue(p[3]);
        // A digit that is not one reads as -1, which sets every bit.
        if ((a | b | c | d) >= 0) {
            p += 4;
            return static_cast<char32_t>((a << 12) | (b << 8) | (c << 4) | d);
        }
    }
    // Fails at the first of the four that is missing or not a digit.
    while (p < end && HexValue(*p) >= 0) {
        ++p;
    }
    FailAt(p);
}

namespace {

// The digits from `p` on, added to `mantissa`; returns the end of the run.
// Past EXACT_DIGITS the mantissa wraps around; the digit count tells.
const char* ScanDigits(const char* p, const char* end, uint64_t& mantissa) {
    uint64_t value = mantissa;
    for (; p < end; ++p) {
        auto digit = static_cast<unsigned char>(*p - '0');
        if (digit > 9) {
            break;
        }
        value = value * 10 + digit;
    }
    mantissa = value;
    return p;
}

}  // namespace

void Lexer::ReadNumber() {
    _token = static_cast<int>(ParserToken::Number);
    const char* const begin = _input.data();
    const char* const end = begin + _input.size();
    const char* const start = begin + _pos;
    const char* p = start;
    // Filled in place: parts put together on the stack and copied over in one
    // go are read back wider than they were written, which stalls the copy.
    NumberParts& number = _number;
    number = NumberParts{};
    if (*p == '-') {
        number.negative = true;
        ++p;
    }
    if (p == end || !IsDigit(*p)) {
        FailAt(p);
    }
    if (*p == '0') {
        ++p;
    } else {
        const char* first = p;
        p = ScanDigits(p, end, number.mantissa);
        number.digits = static_cast<int>(p - first);
    }
    // Most numbers of data files are whole: they end here.
    if (p < end && (*p == '.' || *p == 'e' || *p == 'E')) {
        p = ReadFraction(p, end, number);
    }
    if (p < end && !ENDS_NUMBER[static_cast<unsigned char>(*p)]) {
        FailAt(p);
    }
    _pos = static_cast<size_t>(p - begin);
    _value = std::string_view(start, static_cast<size_t>(p - start));
}

// Inline: fractions are common in data files, and a call costs them about as
// much as their digits.
[[gnu::always_inline]] inline const char* Lexer::ReadFraction(const char* p, const char* end,
                                                              NumberParts& number) {
    number.whole = false;
    if (*p == '.') {
        const char* first = ++p;
        if (number.digits == 0) {
            while (p < end && *p == '0') {
                ++p;
            }
        }
        const char* significant = p;
        p = ScanDigits(p, end, number.mantissa);
        if (p == first) {
            FailAt(p);
        }
        number.digits += static_cast<int>(p - significant);
        number.exponent -= static_cast<int>(p - first);
    }
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        bool negative = false;
        if (p < end && (*p == '+' || *p == '-')) {
            negative = *p == '-';
            ++p;
        }
        if (p == end || !IsDigit(*p)) {
            FailAt(p);
        }
        int exponent = 0;
        do {
            if (exponent < 100000) {
                exponent = exponent * 10 + (*p - '0');
            }
            ++p;
        } while (p < end && IsDigit(*p));
        number.exponent += negative ? -exponent : exponent;
    }
    return p;
}

void Lexer::ReadLiteral(std::string_view word, int token) {
    for (char expected : word) {
        if (_pos >= _input.size()) {
            FailIncomplete();
        }
        if (_input[_pos] != expected) {
            Fail();
        }
        ++_pos;
    }
    _token = token;
}

void Lexer::Fail() const {
    size_t pos = _pos;
    throw JsonException(Utf::Next(_input, pos));
}

void Lexer::FailAt(const char* at) {
    _pos = static_cast<size_t>(at - _input.data());
    if (_pos >= _input.size()) {
        FailIncomplete();
    }
    Fail();
}

void Lexer::FailIncomplete() {
    throw JsonException(INCOMPLETE_JSON_TEXT);
}

}  // namespace tabby
