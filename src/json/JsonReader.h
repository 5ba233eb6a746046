#pragma once

#include <istream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "json/JVariant.h"
#include "json/JsonToken.h"
#include "json/Lexer.h"

namespace tabby {

// Streaming reader: turns JSON text into tokens, one Read() at a time. The text
// may hold several top-level values one after another; each must be an object or
// an array. The reader examines the text one token ahead of what it returns.
class JsonReader {
public:
    // The text must outlive the reader.
    explicit JsonReader(std::string_view text);
    // Reads the whole stream at the first Read().
    explicit JsonReader(std::istream& stream);
    JsonReader(const JsonReader&) = delete;
    JsonReader& operator=(const JsonReader&) = delete;

    bool AllowComments() const { return _lexer.AllowComments(); }
    void SetAllowComments(bool allow) { _lexer.SetAllowComments(allow); }
    bool AllowSingleQuotedStrings() const { return _lexer.AllowSingleQuotedStrings(); }
    void SetAllowSingleQuotedStrings(bool allow) { _lexer.SetAllowSingleQuotedStrings(allow); }
    // Whether the object mapper passes over members its types do not have.
    bool SkipNonMembers() const { return _skipNonMembers; }
    void SetSkipNonMembers(bool skip) { _skipNonMembers = skip; }

    bool EndOfInput() const { return _endOfInput; }
    // True once the current top-level value is complete; the next Read() starts another.
    bool EndOfJson() const { return _endOfJson; }

    // Advances to the next token; false when the text is used up. Throws
    // JsonException for bad text; after that the reader reads nothing more.
    bool Read();
    // Ends the reading; Read() returns false from then on.
    void Close();

    JsonToken Token() const { return _token; }
    // How many objects and arrays are open at the current token, its own
    // opening bracket included.
    int Depth() const { return _depth; }
    // The property name, the string, the bool or the number of the current token;
    // null for the others.
    const JVariant& Value() const;

private:
    friend class JTreeBuilder;
    using Scalar = std::variant<std::monostate, bool, int32_t, int64_t, uint64_t, float, double>;

    // The kind and value of the lexer's number token (Int, Long or Float, Double).
    static JsonToken ConvertNumber(const Lexer& lexer, Scalar& value);
    static bool ConvertShortNumber(const NumberParts& parts, JsonToken& token, Scalar& value);

    void Start();
    bool Fetch();
    void Emit(int terminal);
    // Pushes all but the first symbol of the production for the input; returns that one.
    int Expand(int symbol);
    void ResetStack();
    void Clear();

    std::string _streamText;
    std::istream* _stream = nullptr;
    Lexer _lexer;
    std::vector<int> _stack;
    int _input = 0;
    int _column = 0;  // of the input token in the parse table
    bool _endOfJson = false;
    bool _endOfInput = false;
    bool _readStarted = false;
    bool _nameNext = false;
    bool _return = false;
    bool _skipNonMembers = true;
    JsonToken _token = JsonToken::None;
    int _depth = 0;
    // The current value: the text of names and strings (valid until the next
    // Read), the payload of the others; Value() makes a JVariant of it on demand.
    std::string_view _text;
    Scalar _scalar;
    mutable JVariant _value;
    mutable bool _valueReady = false;
};

}  // namespace tabby
