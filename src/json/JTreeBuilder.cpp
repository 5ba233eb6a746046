#include "json/JTreeBuilder.h"

#include <vector>

#include "json/JArray.h"
#include "json/JBool.h"
#include "json/JInvalidTypeException.h"
#include "json/JNull.h"
#include "json/JNumber.h"
#include "json/JObject.h"
#include "json/JString.h"
#include "json/JsonException.h"
#include "json/Lexer.h"
#include "json/ParserToken.h"
#include "json/TokenPool.h"

namespace tabby {

namespace {

constexpr int SYMBOL(ParserToken token) {
    return static_cast<int>(token);
}

[[noreturn]] void FailAt(const Lexer& lexer) {
    throw JsonException(static_cast<ParserToken>(lexer.Token()));
}

// The next token; text that ends inside the value is incomplete.
inline int Next(Lexer& lexer) {
    if (!lexer.NextToken()) {
        throw JsonException(INCOMPLETE_JSON_TEXT);
    }
    return lexer.Token();
}

// The new collection that a value opens, if it does.
JCollection* OpenedCollection(const JSlot& value) {
    JToken* held = value.Held();
    return held != nullptr && (held->IsObject() || held->IsArray())
               ? static_cast<JCollection*>(held)
               : nullptr;
}

}  // namespace

namespace {

// Hands the list over and makes room in it for the next collection at its
// level, in this parse or the next. What is handed over never has more than
// twice the room it needs.
template <class List>
List HandOver(List& list) {
    if (list.size() < list.capacity() / 2) {
        list.shrink_to_fit();
    }
    size_t count = list.size();
    List taken = std::move(list);
    list.reserve(count);
    return taken;
}

}  // namespace

void JTreeBuilder::Close(Open& open) {
    if (open.object) {
        size_t count = open.members.size();
        bool known = open.keysReused && count <= open.distinctKeys;
        bool distinct =
            static_cast<JObject*>(open.collection)->TakeParsed(HandOver(open.members), known);
        if (!known) {
            open.distinctKeys = distinct ? count : 0;
        }
    } else {
        static_cast<JArray*>(open.collection)->_list = HandOver(open.elements);
    }
}

JName JTreeBuilder::Key(Open& open, std::string_view text) {
    // The objects of an array mostly have the same keys in the same order: a
    // key that the object before had at the same place takes the same name.
    size_t place = open.members.size();
    if (place == open.keys.size()) {
        open.keysReused = false;
        return open.keys.emplace_back(text);
    }
    if (open.keys[place].Text() != text) {
        open.keysReused = false;
        open.keys[place] = JName(text);
    }
    return open.keys[place];
}

JSlot JTreeBuilder::Number(Lexer& lexer) {
    // Most numbers of data files are short: they are taken straight from their parts.
    const NumberParts& parts = lexer.Number();
    if (std::optional<int64_t> whole = parts.ShortWhole()) {
        if (*whole >= INT32_MIN && *whole <= INT32_MAX) {
            return JSlot(static_cast<int32_t>(*whole));
        }
        return JSlot(*whole);
    }
    if (std::optional<float> real = parts.ShortFloat()) {
        return JSlot(*real);
    }
    JsonReader::Scalar value;
    switch (JsonReader::ConvertNumber(lexer, value)) {
        case JsonToken::Int:
            return JSlot(std::get<int32_t>(value));
        case JsonToken::Long:
            if (std::holds_alternative<uint64_t>(value)) {
                // The reader has taken the next token by the time the value is built.
                Next(lexer);
                throw JInvalidTypeException("Can not cast from UInt64 to JLong!");
            }
            return JSlot(std::get<int64_t>(value));
        case JsonToken::Float:
            return JSlot(std::get<float>(value));
        default:
            return JSlot(std::get<double>(value));
    }
}

JSlot JTreeBuilder::Value(Lexer& lexer) {
    switch (lexer.Token()) {
        case '{':
            return JSlot(NewToken<JObject>());
        case '[':
            return JSlot(NewToken<JArray>());
        case '"':
            return JSlot(NewToken<JString>(std::string(lexer.StringValue())));
        case SYMBOL(ParserToken::Number):
            return Number(lexer);
        case SYMBOL(ParserToken::True):
            return JSlot(true);
        case SYMBOL(ParserToken::False):
            return JSlot(false);
        case SYMBOL(ParserToken::Null):
            return JSlot::Null();
        default:
            FailAt(lexer);
    }
}

JTokenPtr JTreeBuilder::Parse(std::string_view text) {
    Lexer lexer(text);
    if (!lexer.NextToken()) {
        return nullptr;
    }
    if (lexer.Token() != '{' && lexer.Token() != '[') {
        FailAt(lexer);
    }
    JTokenPtr root = Value(lexer).TakeToken();
    // The open collections by depth; levels past `depth` wait for reuse. The
    // lists stay with the thread: a large collection read again, as a file
    // read at every start is, then fills room it has had before instead of
    // growing step by step into new memory. Every parse leaves them empty,
    // and the names to the tree it made.
    thread_local std::vector<Open> levels(1);
    struct Emptied {
        ~Emptied() {
            for (Open& open : levels) {
                open.members.clear();
                open.elements.clear();
                open.keys.clear();
                open.distinctKeys = 0;
            }
        }
    } emptied;
    // The innermost open collection and the bracket that closes it, kept at
    // hand rather than looked up in the levels at every token.
    Open* open = nullptr;
    int closing = 0;
    auto at = [&](size_t level) {
        open = &levels[level];
        closing = open->object ? '}' : ']';
    };
    auto enter = [&](size_t level, JCollection* collection) {
        levels[level].collection = collection;
        levels[level].object = collection->IsObject();
        levels[level].keysReused = true;
        at(level);
    };
    enter(0, static_cast<JCollection*>(root.get()));
    size_t depth = 0;
    // Where the parse stands in the innermost open collection: just inside its
    // bracket, after a comma, or after a complete member or element.
    enum class Place { Start, AfterComma, AfterValue };
    Place place = Place::Start;
    while (true) {
        int token = Next(lexer);
        if (place == Place::AfterValue) {
            if (token == ',') {
                place = Place::AfterComma;
                continue;
            }
            if (token != closing) {
                FailAt(lexer);
            }
        }
        if (token == closing && place != Place::AfterComma) {
            Close(*open);
            if (depth == 0) {
                break;
            }
            at(--depth);
            place = Place::AfterValue;
            continue;
        }
        JCollection* child;
        if (!open->object) {
            // Long arrays are mostly numbers: they take the short way.
            if (token == SYMBOL(ParserToken::Number)) {
                open->elements.push_back(Number(lexer));
                place = Place::AfterValue;
                continue;
            }
            JSlot value = Value(lexer);
            child = OpenedCollection(value);
            open->elements.push_back(std::move(value));
        } else {
            if (token != '"') {
                FailAt(lexer);
            }
            JName name = Key(*open, lexer.StringValue());
            if (Next(lexer) != ':') {
                FailAt(lexer);
            }
            Next(lexer);
            JSlot value = Value(lexer);
            child = OpenedCollection(value);
            if (JToken* held = value.Held()) {
                held->SetName(name);
            }
            open->members.emplace_back(std::move(name), std::move(value));
        }
        if (child == nullptr) {
            place = Place::AfterValue;
            continue;
        }
        if (++depth == levels.size()) {
            levels.emplace_back();
        }
        enter(depth, child);
        place = Place::Start;
    }
    // Like the reader, look at the token after the value: bad text there fails.
    lexer.NextToken();
    return root;
}

}  // namespace tabby
