/*
 * Table-driven pull parser for JSON. A grammar table is built at compile time, and each Read runs
 * a stack machine over it until a token worth returning turns up. The stack holds the symbols
 * still expected; rules are replaced by their productions, and terminals must equal the lexer
 * token held in _input. Fetch keeps that token one step ahead, so a matched token is recorded by
 * Emit before the lexer moves on. Strings and numbers stay as a view or a scalar until Value asks
 * for a JVariant.
 */
#include "json/JsonReader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <iterator>

#include "json/JsonException.h"
#include "json/NumberText.h"
#include "json/ParserToken.h"

namespace tabby {

namespace {

// Characters and ParserToken codes share one int space on the parse stack, so the two sets must
// not overlap.
constexpr int SYMBOL(ParserToken token) {
    return static_cast<int>(token);
}

// The rules must be contiguous in ParserToken, from Text to String, because a rule's table row is
// its distance from Text.
constexpr int FIRST_RULE = SYMBOL(ParserToken::Text);
constexpr int RULES = SYMBOL(ParserToken::String) - FIRST_RULE + 1;
// Must stay one more than the highest column TerminalIndex returns.
constexpr int TERMINALS = 11;

// Terminal columns of the parse table.
constexpr int TerminalIndex(int code) {
    switch (code) {
        case '{':
            return 0;
        case '}':
            return 1;
        case '[':
            return 2;
        case ']':
            return 3;
        case ',':
            return 4;
        case ':':
            return 5;
        case '"':
            return 6;
        case SYMBOL(ParserToken::Number):
            return 7;
        case SYMBOL(ParserToken::True):
            return 8;
        case SYMBOL(ParserToken::False):
            return 9;
        case SYMBOL(ParserToken::Null):
            return 10;
        default:
            return -1;
    }
}

// The right-hand side of a production; length -1 marks a missing table entry.
struct Production {
    int length;
    std::array<int, 3> symbols;
};

using ParseTable = std::array<std::array<Production, TERMINALS>, RULES>;

class TableBuilder {
public:
    ParseTable table{};

    // Value-initialised entries would have length 0, which means a valid empty production, so each
    // one is first marked as missing.
    constexpr TableBuilder() {
        for (auto& row : table) {
            for (Production& entry : row) {
                entry = Production{-1, {}};
            }
        }
    }

    // An empty list leaves length 0, a production that matches nothing. Since the table is a
    // compile-time constant, a terminal without a column or a fourth symbol fails to compile
    // instead of writing out of bounds.
    constexpr void Add(ParserToken rule, int terminal, std::initializer_list<int> symbols) {
        Production& entry = table[static_cast<size_t>(SYMBOL(rule) - FIRST_RULE)]
                                 [static_cast<size_t>(TerminalIndex(terminal))];
        entry.length = 0;
        for (int symbol : symbols) {
            entry.symbols[static_cast<size_t>(entry.length++)] = symbol;
        }
    }
};

// The LL(1) table of the grammar:
//   Text        -> Object | Array
//   Object      -> '{' ObjectPrime          ObjectPrime -> '}' | Pair PairRest '}'
//   Pair        -> String ':' Value         PairRest    -> ',' Pair PairRest | (nothing)
//   Array       -> '[' ArrayPrime           ArrayPrime  -> ']' | Value ValueRest ']'
//   ValueRest   -> ',' Value ValueRest | (nothing)
//   Value       -> String | Number | True | False | Null | Object | Array
//   String      -> '"'
constexpr ParseTable BuildTable() {
    using P = ParserToken;
    TableBuilder b;
    const int number = SYMBOL(P::Number);
    const int trueValue = SYMBOL(P::True);
    const int falseValue = SYMBOL(P::False);
    const int null = SYMBOL(P::Null);

    b.Add(P::Text, '{', {SYMBOL(P::Object)});
    b.Add(P::Text, '[', {SYMBOL(P::Array)});

    b.Add(P::Object, '{', {'{', SYMBOL(P::ObjectPrime)});
    b.Add(P::ObjectPrime, '"', {SYMBOL(P::Pair), SYMBOL(P::PairRest), '}'});
    b.Add(P::ObjectPrime, '}', {'}'});
    b.Add(P::Pair, '"', {SYMBOL(P::String), ':', SYMBOL(P::Value)});
    // After a comma only another Pair fits, and Pair has an entry for '"' alone, so {"a":1,} is
    // rejected at the closing brace.
    b.Add(P::PairRest, ',', {',', SYMBOL(P::Pair), SYMBOL(P::PairRest)});
    b.Add(P::PairRest, '}', {});

    b.Add(P::Array, '[', {'[', SYMBOL(P::ArrayPrime)});
    // One token of lookahead must decide between an empty and a filled array, so each token that
    // can start a Value needs an entry here. A new kind of Value has to be added both here and
    // under P::Value.
    for (int first :
         std::initializer_list<int>{'"', '[', '{', number, trueValue, falseValue, null}) {
        b.Add(P::ArrayPrime, first, {SYMBOL(P::Value), SYMBOL(P::ValueRest), ']'});
    }
    b.Add(P::ArrayPrime, ']', {']'});
    b.Add(P::ValueRest, ',', {',', SYMBOL(P::Value), SYMBOL(P::ValueRest)});
    b.Add(P::ValueRest, ']', {});

    b.Add(P::Value, '"', {SYMBOL(P::String)});
    b.Add(P::Value, number, {number});
    b.Add(P::Value, trueValue, {trueValue});
    b.Add(P::Value, falseValue, {falseValue});
    b.Add(P::Value, null, {null});
    b.Add(P::Value, '{', {SYMBOL(P::Object)});
    b.Add(P::Value, '[', {SYMBOL(P::Array)});

    b.Add(P::String, '"', {'"'});
    return b.table;
}

constexpr ParseTable TABLE = BuildTable();

// What an empty production leaves to match: nothing.
constexpr int EMPTY = SYMBOL(ParserToken::Epsilon);

bool IsRule(int symbol) {
    return symbol >= FIRST_RULE && symbol < FIRST_RULE + RULES;
}

// Succeeds only if the number fits T and uses up the whole text: 3000000000 fails for int32_t and
// succeeds for int64_t.
template <class T>
bool ParseWhole(std::string_view text, T& value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

JsonReader::JsonReader(std::string_view text) : _lexer(text) {
    _stack.reserve(32);
}

JsonReader::JsonReader(std::istream& stream) : _stream(&stream), _lexer(std::string_view()) {
    _stack.reserve(32);
}

void JsonReader::Start() {
    _readStarted = true;
    if (_stream != nullptr) {
        _streamText.assign(std::istreambuf_iterator<char>(*_stream),
                           std::istreambuf_iterator<char>());
        _lexer.SetInput(_streamText);
    }
    ResetStack();
}

// End lies beneath Text, so finding End on top means that the top-level value is complete.
void JsonReader::ResetStack() {
    _stack.clear();
    _stack.push_back(SYMBOL(ParserToken::End));
    _stack.push_back(SYMBOL(ParserToken::Text));
}

// Failure also sets _endOfInput here because the first call from Read happens outside its try
// block. At the end of the text _input and _column keep their old values.
bool JsonReader::Fetch() {
    try {
        if (!_lexer.NextToken()) {
            _endOfInput = true;
            return false;
        }
    } catch (...) {
        _endOfInput = true;
        throw;
    }
    _input = _lexer.Token();
    _column = TerminalIndex(_input);
    return true;
}

// Builds the JVariant at most once per token; Clear drops _valueReady, which forces a rebuild
// after the next Read.
const JVariant& JsonReader::Value() const {
    if (!_valueReady) {
        _valueReady = true;
        if (_token == JsonToken::String || _token == JsonToken::PropertyName) {
            _value = JVariant(_text);
        } else {
            _value = std::visit([](auto payload) { return JVariant(payload); }, _scalar);
        }
    }
    return _value;
}

void JsonReader::Clear() {
    _token = JsonToken::None;
    _scalar = std::monostate();
    _text = {};
    _valueReady = false;
}

bool JsonReader::Read() {
    Clear();
    if (_endOfInput) {
        return false;
    }
    if (!_readStarted) {
        Start();
        if (!Fetch()) {
            return false;
        }
    }
    // The stack is refilled only now, so EndOfJson stays true between the last bracket of one
    // value and the Read that starts the next.
    if (_endOfJson) {
        _endOfJson = false;
        ResetStack();
    }
    _return = false;
    try {
        // Commas, colons and empty productions produce no token, so the loop goes on past them.
        // For [1] the first Read expands Text to Array to '[', leaving ArrayPrime on the stack;
        // the second expands that to Value, then to the number.
        while (!_return) {
            int symbol = _stack.back();
            _stack.pop_back();
            // A production's first symbol is taken at once rather than through the stack.
            while (IsRule(symbol)) {
                symbol = Expand(symbol);
            }
            // The input token is not consumed, so the next symbol on the stack is tried against
            // it.
            if (symbol == EMPTY) {
                continue;
            }
            if (symbol != _input) {
                throw JsonException(static_cast<ParserToken>(_input));
            }
            // Must come before Fetch, which moves the lexer off the token whose text or number is
            // taken here. If Fetch then throws, the token just recorded is cleared and this Read
            // fails.
            Emit(symbol);
            if (!Fetch()) {
                // Running out of text is fine only between top-level values; with brackets still
                // open, other symbols lie above End.
                if (_stack.back() != SYMBOL(ParserToken::End)) {
                    throw JsonException(INCOMPLETE_JSON_TEXT);
                }
                break;
            }
        }
    } catch (...) {
        _endOfInput = true;
        Clear();
        throw;
    }
    _endOfJson = _stack.back() == SYMBOL(ParserToken::End);
    return _return;
}

int JsonReader::Expand(int symbol) {
    // Tested before the cast to size_t, which would turn -1 into a huge index.
    if (_column < 0) {
        throw JsonException(static_cast<ParserToken>(_input));
    }
    const Production& entry =
        TABLE[static_cast<size_t>(symbol - FIRST_RULE)][static_cast<size_t>(_column)];
    if (entry.length < 0) {
        throw JsonException(static_cast<ParserToken>(_input));
    }
    // Pair always goes on to the quote of its name, so the flag marks exactly that string; Emit
    // clears it, and the value after the colon is an ordinary String.
    if (symbol == SYMBOL(ParserToken::Pair)) {
        _nameNext = true;
    }
    if (entry.length == 0) {
        return EMPTY;
    }
    // Pushed in reverse so that the second symbol ends up on top: for Pair, Value goes first and
    // ':' above it.
    for (int i = entry.length - 1; i > 0; --i) {
        _stack.push_back(entry.symbols[static_cast<size_t>(i)]);
    }
    return entry.symbols[0];
}

// Closing brackets lower the depth before the token is returned, so the tokens of [1] report
// depths 1, 1 and 0.
void JsonReader::Emit(int terminal) {
    _return = true;
    switch (terminal) {
        case '{':
            _token = JsonToken::ObjectStart;
            ++_depth;
            return;
        case '}':
            _token = JsonToken::ObjectEnd;
            --_depth;
            return;
        case '[':
            _token = JsonToken::ArrayStart;
            ++_depth;
            return;
        case ']':
            _token = JsonToken::ArrayEnd;
            --_depth;
            return;
        case '"':
            _token = _nameNext ? JsonToken::PropertyName : JsonToken::String;
            _nameNext = false;
            _text = _lexer.StringValue();
            return;
        case SYMBOL(ParserToken::Number):
            _token = ConvertNumber(_lexer, _scalar);
            return;
        case SYMBOL(ParserToken::True):
        case SYMBOL(ParserToken::False):
            _token = JsonToken::Boolean;
            _scalar = terminal == SYMBOL(ParserToken::True);
            return;
        case SYMBOL(ParserToken::Null):
            _token = JsonToken::Null;
            return;
        default:
            _return = false;
            return;
    }
}

// Tries the short conversion first, then the narrowest type that holds the number. Text that is
// not whole becomes Double only when ParseFloat gives no value.
JsonToken JsonReader::ConvertNumber(const Lexer& lexer, Scalar& value) {
    const NumberParts& parts = lexer.Number();
    std::string_view text = lexer.StringValue();
    JsonToken token = JsonToken::None;
    if (ConvertShortNumber(parts, token, value)) {
        return token;
    }
    if (!parts.whole) {
        if (std::optional<float> single = NumberText::ParseFloat(text)) {
            value = *single;
            return JsonToken::Float;
        }
        if (std::optional<double> real = NumberText::ParseDouble(text)) {
            value = *real;
            return JsonToken::Double;
        }
    }
    int32_t small = 0;
    if (ParseWhole(text, small)) {
        value = small;
        return JsonToken::Int;
    }
    int64_t large = 0;
    if (ParseWhole(text, large)) {
        value = large;
        return JsonToken::Long;
    }
    // Reached by whole numbers above the int64_t range, such as 18446744073709551615; the token is
    // still Long, but the payload is a uint64_t.
    uint64_t unsignedValue = 0;
    if (ParseWhole(text, unsignedValue)) {
        value = unsignedValue;
        return JsonToken::Long;
    }
    value = int32_t{0};
    return JsonToken::Int;
}

// Returns false with token and value untouched when the lexer's parts give no short form, leaving
// the text to ConvertNumber. 2147483647 becomes Int, 2147483648 becomes Long.
bool JsonReader::ConvertShortNumber(const NumberParts& parts, JsonToken& token, Scalar& value) {
    if (std::optional<int64_t> whole = parts.ShortWhole()) {
        if (*whole >= INT32_MIN && *whole <= INT32_MAX) {
            token = JsonToken::Int;
            value = static_cast<int32_t>(*whole);
        } else {
            token = JsonToken::Long;
            value = *whole;
        }
        return true;
    }
    if (std::optional<float> real = parts.ShortFloat()) {
        token = JsonToken::Float;
        value = *real;
        return true;
    }
    return false;
}

// Setting _endOfInput makes Read return before it reaches the lexer, whose stream text is
// discarded here. Clear also drops the view of the current string first.
void JsonReader::Close() {
    _endOfInput = true;
    Clear();
    _streamText.clear();
}

}  // namespace tabby
