#include "json/Lexer.h"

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

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

bool IsHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Bytes that end the plain run of a string: the backslash and both quotes.
struct StopTable {
    bool stop[256] = {};
    constexpr StopTable() {
        stop[static_cast<unsigned char>('\\')] = true;
        stop[static_cast<unsigned char>('"')] = true;
        stop[static_cast<unsigned char>('\'')] = true;
    }
};
constexpr StopTable STRING_STOPS;

}  // namespace

Lexer::Lexer(std::string_view input) : _input(input) {}

void Lexer::SetInput(std::string_view input) {
    _input = input;
    _pos = 0;
    _endOfInput = false;
}

bool Lexer::NextToken() {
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

bool Lexer::SkipSpaceAndComments() {
    while (_pos < _input.size()) {
        char c = _input[_pos];
        if (IsSpace(c)) {
            ++_pos;
        } else if (c == '/' && _allowComments) {
            SkipComment();
        } else {
            return true;
        }
    }
    return false;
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
    bool escaped = false;
    while (true) {
        size_t run = _pos;
        while (run < _input.size() && !STRING_STOPS.stop[static_cast<unsigned char>(_input[run])]) {
            ++run;
        }
        if (run >= _input.size()) {
            FailIncomplete();
        }
        char c = _input[run];
        if (c == quote) {
            if (escaped) {
                _buffer->append(_input.data() + _pos, run - _pos);
                _value = *_buffer;
            } else {
                _value = _input.substr(start, run - start);
            }
            _pos = run + 1;
            return;
        }
        if (c != '\\') {
            // The other quote character is plain text here.
            ++run;
            if (escaped) {
                _buffer->append(_input.data() + _pos, run - _pos);
            }
            _pos = run;
            continue;
        }
        if (!escaped) {
            escaped = true;
            _buffer = _buffer == &_buffers[0] ? &_buffers[1] : &_buffers[0];
            _buffer->assign(_input.data() + start, run - start);
        } else {
            _buffer->append(_input.data() + _pos, run - _pos);
        }
        _pos = run + 1;
        ReadEscape();
    }
}

void Lexer::ReadEscape() {
    if (_pos >= _input.size()) {
        FailIncomplete();
    }
    char c = _input[_pos];
    switch (c) {
        case '"':
        case '\'':
        case '/':
        case '\\':
            *_buffer += c;
            ++_pos;
            return;
        case 'b':
            *_buffer += '\b';
            ++_pos;
            return;
        case 'f':
            *_buffer += '\f';
            ++_pos;
            return;
        case 'n':
            *_buffer += '\n';
            ++_pos;
            return;
        case 'r':
            *_buffer += '\r';
            ++_pos;
            return;
        case 't':
            *_buffer += '\t';
            ++_pos;
            return;
        case 'u':
            break;
        default:
            Fail();
    }
    ++_pos;
    char32_t unit = ReadHexUnit();
    if (IsHighSurrogate(unit)) {
        // Joined with a directly following escaped low surrogate; alone it is not a character.
        bool pairFollows = _pos + 1 < _input.size() && _input[_pos] == '\\' && _input[_pos + 1] == 'u';
        if (pairFollows) {
            size_t saved = _pos;
            _pos += 2;
            char32_t low = ReadHexUnit();
            if (IsLowSurrogate(low)) {
                Utf::Append(*_buffer, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                return;
            }
            _pos = saved;
        }
        Utf::Append(*_buffer, Utf::REPLACEMENT);
        return;
    }
    Utf::Append(*_buffer, IsLowSurrogate(unit) ? Utf::REPLACEMENT : unit);
}

char32_t Lexer::ReadHexUnit() {
    char32_t unit = 0;
    for (int i = 0; i < 4; ++i) {
        if (_pos >= _input.size()) {
            FailIncomplete();
        }
        int digit = HexValue(_input[_pos]);
        if (digit < 0) {
            Fail();
        }
        unit = (unit << 4) | static_cast<char32_t>(digit);
        ++_pos;
    }
    return unit;
}

void Lexer::ReadNumber() {
    _token = static_cast<int>(ParserToken::Number);
    size_t start = _pos;
    if (_input[_pos] == '-') {
        ++_pos;
    }
    if (_pos >= _input.size()) {
        FailIncomplete();
    }
    if (_input[_pos] == '0') {
        ++_pos;
    } else if (IsDigit(_input[_pos])) {
        ReadDigits();
    } else {
        Fail();
    }
    if (_pos < _input.size() && _input[_pos] == '.') {
        ++_pos;
        ReadDigits();
    }
    if (_pos < _input.size() && (_input[_pos] == 'e' || _input[_pos] == 'E')) {
        ++_pos;
        if (_pos < _input.size() && (_input[_pos] == '+' || _input[_pos] == '-')) {
            ++_pos;
        }
        ReadDigits();
    }
    if (_pos < _input.size()) {
        char next = _input[_pos];
        if (!IsSpace(next) && next != ',' && next != ']' && next != '}') {
            Fail();
        }
    }
    _value = _input.substr(start, _pos - start);
}

// One or more digits.
void Lexer::ReadDigits() {
    if (_pos >= _input.size()) {
        FailIncomplete();
    }
    if (!IsDigit(_input[_pos])) {
        Fail();
    }
    do {
        ++_pos;
    } while (_pos < _input.size() && IsDigit(_input[_pos]));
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

void Lexer::FailIncomplete() {
    throw JsonException(INCOMPLETE_JSON_TEXT);
}

}  // namespace tabby
