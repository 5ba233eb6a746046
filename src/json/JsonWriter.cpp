/*
 * Writes JSON piece by piece into a string buffer, with a stack of contexts that decides commas,
 * line breaks and which call may come next. A plain value passes through Begin, which places
 * separators and validates, then appends its text, and EndValue marks a waiting member as filled.
 * Opening brackets push a context and closing ones pop it. With a stream, the buffer only holds
 * text until Flush passes it on at the end of each write. Strings come out as pure ASCII, since
 * all other characters are escaped.
 */
#include "json/JsonWriter.h"

#include <charconv>
#include <cmath>

#include "json/JsonException.h"
#include "json/NumberText.h"
#include "json/Utf.h"

namespace tabby {

namespace {

constexpr char HEX[] = "0123456789ABCDEF";

// How each byte of UTF-8 text is written: 0 as it is, 1 after a backslash,
// 2..6 as the short escapes b t n f r, 7 as \u00XX, 8 starts a multi-byte character.
struct EscapeTable {
    unsigned char kind[256] = {};
    constexpr EscapeTable() {
        for (int c = 0; c < 32; ++c) {
            kind[c] = 7;
        }
        kind[127] = 7;
        for (int c = 128; c < 256; ++c) {
            kind[c] = 8;
        }
        kind['"'] = 1;
        kind['\\'] = 1;
        // These five lie below 32 and were set to 7 by the first loop, so they must be assigned
        // after it.
        kind['\b'] = 2;
        kind['\t'] = 3;
        kind['\n'] = 4;
        kind['\f'] = 5;
        kind['\r'] = 6;
    }
};
constexpr EscapeTable ESCAPES;

// Takes one UTF-16 unit; the masks drop bits above the low 16, so larger code points must be split
// first.
void AppendUnit(std::string& out, char32_t unit) {
    char text[6] = {'\\',
                    'u',
                    HEX[(unit >> 12) & 0xF],
                    HEX[(unit >> 8) & 0xF],
                    HEX[(unit >> 4) & 0xF],
                    HEX[unit & 0xF]};
    out.append(text, sizeof text);
}

void AppendEscaped(std::string& out, std::string_view text) {
    size_t pos = 0;
    while (pos < text.size()) {
        size_t run = pos;
        while (run < text.size() && ESCAPES.kind[static_cast<unsigned char>(text[run])] == 0) {
            ++run;
        }
        out.append(text.data() + pos, run - pos);
        if (run >= text.size()) {
            return;
        }
        unsigned char c = static_cast<unsigned char>(text[run]);
        pos = run + 1;
        switch (ESCAPES.kind[c]) {
            case 1:
                out += '\\';
                out += static_cast<char>(c);
                break;
            case 2:
                out += "\\b";
                break;
            case 3:
                out += "\\t";
                break;
            case 4:
                out += "\\n";
                break;
            case 5:
                out += "\\f";
                break;
            case 6:
                out += "\\r";
                break;
            case 7:
                AppendUnit(out, c);
                break;
            default: {
                // Steps back to the lead byte, as Utf::Next decodes from pos and must move it past
                // the whole character for the loop to end.
                pos = run;
                char32_t code = Utf::Next(text, pos);
                // Splits into a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose upper bits
                // give D83D and lower ten bits DE00.
                if (code > 0xFFFF) {
                    code -= 0x10000;
                    AppendUnit(out, 0xD800 + (code >> 10));
                    AppendUnit(out, 0xDC00 + (code & 0x3FF));
                } else {
                    AppendUnit(out, code);
                }
            }
        }
    }
}

template <class T>
void AppendInteger(std::string& out, T value) {
    // Twenty characters hold the longest cases, -9223372036854775808 and 18446744073709551615, so
    // the to_chars error is not checked.
    char digits[20];
    char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, static_cast<size_t>(end - digits));
}

// The general format, marked as a fraction when it would read back as a whole number.
template <class T>
void AppendReal(std::string& out, T value, int precision) {
    // JSON has no notation for NaN or infinity, so such a value reads back as null, not as a
    // number.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    if (!NumberText::AppendGeneral(out, value, precision, ".")) {
        out += ".0";
    }
}

}  // namespace

JsonWriter::JsonWriter() : _out(&_ownBuffer) {}

// Appends to the caller's string, which must outlive the writer. Text already in it makes pretty
// printing start on a new line.
JsonWriter::JsonWriter(std::string& buffer) : _out(&buffer) {}

JsonWriter::JsonWriter(std::ostream& stream) : _out(&_ownBuffer), _stream(&stream) {}

std::vector<JsonWriter::WriterContext> JsonWriter::RootContext() {
    // Room for the nesting of most texts: one allocation per writer, not one per level.
    constexpr size_t USUAL_DEPTH = 16;
    std::vector<WriterContext> contexts;
    contexts.reserve(USUAL_DEPTH);
    contexts.emplace_back();
    return contexts;
}

// Recomputes the indentation for the depth already reached, so the value may change in the middle
// of a text: with two brackets open and a value of 2, the next line gets 4 tabs.
void JsonWriter::SetIndentValue(int value) {
    _indentation = static_cast<int>(_contexts.size() - 1) * value;
    _indentValue = value;
}

void JsonWriter::DoValidation(Condition condition) {
    WriterContext& context = _contexts.back();
    if (!context.ExpectingValue) {
        ++context.Count;
    }
    if (_validate) {
        Validate(condition, context);
    }
}

// In an object, names and values must alternate, and ExpectingValue tells whose turn it is. A
// context that is neither array nor object lets a bracket open but refuses a plain value.
void JsonWriter::Validate(Condition condition, const WriterContext& context) const {
    if (_hasReachedEnd) {
        throw JsonException("A complete JSON symbol has already been written");
    }
    switch (condition) {
        case Condition::InArray:
            if (!context.InArray) {
                throw JsonException("Can't close an array here");
            }
            break;
        case Condition::InObject:
            if (!context.InObject || context.ExpectingValue) {
                throw JsonException("Can't close an object here");
            }
            break;
        case Condition::NotAProperty:
            if (context.InObject && !context.ExpectingValue) {
                throw JsonException("Expected a property");
            }
            break;
        case Condition::Property:
            if (!context.InObject || context.ExpectingValue) {
                throw JsonException("Can't add a property here");
            }
            break;
        case Condition::Value:
            if (!context.InArray && (!context.InObject || !context.ExpectingValue)) {
                throw JsonException("Can't add a value here");
            }
            break;
    }
}

// Inlined into the writes: it runs before every value, and a small number is
// written in not many more instructions than a call costs.
[[gnu::always_inline]] inline void JsonWriter::Begin(Condition condition) {
    WriterContext& context = _contexts.back();
    if (context.ExpectingValue) {
        // The value of a member follows its name directly.
        if (_validate) {
            Validate(condition, context);
        }
        return;
    }
    ++context.Count;
    if (_validate) {
        Validate(condition, context);
    }
    // Count already includes this entry: in [1,2] it is 1 for the first value and 2 for the
    // second, which gets the comma.
    if (context.Count > 1) {
        *_out += ',';
    }
    if (_prettyPrint) {
        if (!BufferEmpty()) {
            *_out += '\n';
        }
        PutIndent();
    }
}

// Flush empties the buffer of a stream writer, so _streamWritten remembers that text has gone out
// and a line break is due before the next entry.
bool JsonWriter::BufferEmpty() const {
    return _out->empty() && !_streamWritten;
}

void JsonWriter::PutIndent() {
    if (_prettyPrint && !_contexts.back().ExpectingValue && _indentation > 0) {
        _out->append(static_cast<size_t>(_indentation), '\t');
    }
}

void JsonWriter::PutValue(std::string_view text) {
    Begin(Condition::Value);
    *_out += text;
    EndValue();
}

void JsonWriter::EndValue() {
    _contexts.back().ExpectingValue = false;
    Flush();
}

void JsonWriter::PutString(std::string_view text) {
    *_out += '"';
    AppendEscaped(*_out, text);
    *_out += '"';
}

void JsonWriter::Flush() {
    if (_stream != nullptr && !_out->empty()) {
        _stream->write(_out->data(), static_cast<std::streamsize>(_out->size()));
        _streamWritten = true;
        _out->clear();
    }
}

void JsonWriter::Write(bool value) {
    PutValue(value ? "true" : "false");
}

void JsonWriter::Write(int32_t value) {
    Begin(Condition::Value);
    AppendInteger(*_out, value);
    EndValue();
}

void JsonWriter::Write(int64_t value) {
    Begin(Condition::Value);
    AppendInteger(*_out, value);
    EndValue();
}

void JsonWriter::Write(uint64_t value) {
    Begin(Condition::Value);
    AppendInteger(*_out, value);
    EndValue();
}

void JsonWriter::Write(float value) {
    Begin(Condition::Value);
    AppendReal(*_out, value, NumberText::FLOAT_DIGITS);
    EndValue();
}

void JsonWriter::Write(double value) {
    Begin(Condition::Value);
    AppendReal(*_out, value, NumberText::DOUBLE_DIGITS);
    EndValue();
}

void JsonWriter::Write(std::string_view text) {
    Begin(Condition::Value);
    PutString(text);
    EndValue();
}

// Without this overload a string literal would choose the bool one, as pointer to bool is a
// standard conversion and string_view needs a user-defined one.
void JsonWriter::Write(const char* text) {
    if (text == nullptr) {
        PutValue("null");
    } else {
        Write(std::string_view(text));
    }
}

// Begin must run while the parent context is still on top, because the comma and indentation
// belong to the parent. If the bracket is a member's value, the parent's ExpectingValue stays set
// until Close.
void JsonWriter::Open(char bracket, bool array) {
    Begin(Condition::NotAProperty);
    *_out += bracket;
    WriterContext context;
    context.InArray = array;
    context.InObject = !array;
    _contexts.push_back(context);
    _indentation += _indentValue;
    Flush();
}

// The line break does not depend on the count, so a pretty-printed empty array has its two
// brackets on separate lines.
void JsonWriter::Close(char bracket) {
    if (_prettyPrint && !_contexts.back().ExpectingValue && !BufferEmpty()) {
        *_out += '\n';
    }
    // Without validation a bracket may close nothing; the root context stays.
    if (_contexts.size() > 1) {
        _contexts.pop_back();
    }
    if (_contexts.size() == 1) {
        // From here validated calls throw until Reset.
        _hasReachedEnd = true;
    } else {
        // The closed object or array completes the parent's member, so a name may follow.
        // PutIndent needs the flag cleared too, or the bracket would go unindented.
        _contexts.back().ExpectingValue = false;
    }
    _indentation -= _indentValue;
    PutIndent();
    *_out += bracket;
    Flush();
}

void JsonWriter::WriteArrayStart() {
    Open('[', true);
}

void JsonWriter::WriteArrayEnd() {
    DoValidation(Condition::InArray);
    Close(']');
}

void JsonWriter::WriteObjectStart() {
    Open('{', false);
}

void JsonWriter::WriteObjectEnd() {
    DoValidation(Condition::InObject);
    Close('}');
}

void JsonWriter::WritePropertyName(std::string_view name) {
    Begin(Condition::Property);
    PutString(name);
    *_out += _prettyPrint ? ": " : ":";
    // Makes the next Begin skip the count, comma and indentation, so that name and value form one
    // entry.
    _contexts.back().ExpectingValue = true;
    Flush();
}

// Also empties a caller's buffer. Text sent to a stream stays there and _streamWritten stays true,
// so pretty printing then starts on a new line.
void JsonWriter::Reset() {
    _contexts.clear();
    _contexts.emplace_back();
    _hasReachedEnd = false;
    _indentation = 0;
    _out->clear();
}

// A stream writer has no text to return, as Flush has passed it on.
std::string JsonWriter::ToString() const {
    return _stream != nullptr ? std::string() : *_out;
}

}  // namespace tabby
