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
    return held != nullptr && (held->IsObject() || held->IsArray()) ? static_cast<JCollection*>(held)
                                                                    : nullptr;
}

// A collection gets its members or elements at its end, in one go and with
// the right capacity, rather than growing step by step as they come.
struct OpenCollection {
    JCollection* collection;
    size_t first;  // its first entry in the pending list
};

}  // namespace

void JTreeBuilder::Fill(JObject* object, std::vector<JObject::Member>& pending, size_t first) {
    object->TakeParsed(std::span(pending).subspan(first));
    pending.resize(first);
}

void JTreeBuilder::Fill(JArray* array, JSlotList& pending, size_t first) {
    if (first == 0) {
        // All the list's entries are the array's: it takes the list whole.
        array->_list.swap(pending);
        return;
    }
    auto start = pending.begin() + static_cast<std::ptrdiff_t>(first);
    array->_list.assign(std::make_move_iterator(start), std::make_move_iterator(pending.end()));
    pending.erase(start, pending.end());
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
    // Members and elements read but not yet stored.
    std::vector<JObject::Member> members;
    JSlotList elements;
    std::vector<OpenCollection> stack{{static_cast<JCollection*>(root.get()), 0}};
    // Where the parse stands in the innermost open collection: just inside its
    // bracket, after a comma, or after a complete member or element.
    enum class Place { Start, AfterComma, AfterValue };
    Place place = Place::Start;
    while (!stack.empty()) {
        int token = Next(lexer);
        JCollection* current = stack.back().collection;
        bool inObject = current->IsObject();
        int closing = inObject ? '}' : ']';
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
            if (inObject) {
                Fill(static_cast<JObject*>(current), members, stack.back().first);
            } else {
                Fill(static_cast<JArray*>(current), elements, stack.back().first);
            }
            stack.pop_back();
            place = Place::AfterValue;
            continue;
        }
        JCollection* child;
        if (!inObject) {
            JSlot value = Value(lexer);
            child = OpenedCollection(value);
            elements.push_back(std::move(value));
        } else {
            if (token != '"') {
                FailAt(lexer);
            }
            std::string name(lexer.StringValue());
            if (Next(lexer) != ':') {
                FailAt(lexer);
            }
            Next(lexer);
            JSlot value = Value(lexer);
            child = OpenedCollection(value);
            if (JToken* held = value.Held()) {
                held->SetName(name);
            }
            members.push_back(JObject::Member{std::move(name), std::move(value)});
        }
        if (child != nullptr) {
            stack.push_back({child, child->IsObject() ? members.size() : elements.size()});
            place = Place::Start;
        } else {
            place = Place::AfterValue;
        }
    }
    // Like the reader, look at the token after the value: bad text there fails.
    lexer.NextToken();
    return root;
}

}  // namespace tabby
