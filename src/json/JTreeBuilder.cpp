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
int Next(Lexer& lexer) {
    if (!lexer.NextToken()) {
        throw JsonException(INCOMPLETE_JSON_TEXT);
    }
    return lexer.Token();
}

// A collection gets its members or elements at its end, in one go and with
// the right capacity, rather than growing step by step as they come.
struct OpenCollection {
    JCollection* collection;
    size_t first;  // its first entry in the pending list
};

}  // namespace

void JTreeBuilder::Fill(JObject* object, std::vector<JTokenPtr>& pending, size_t first) {
    object->Reserve(pending.size() - first);
    for (size_t i = first; i < pending.size(); ++i) {
        object->StoreNamed(std::move(pending[i]));
    }
    pending.resize(first);
}

void JTreeBuilder::Fill(JArray* array, std::vector<JTokenPtr>& pending, size_t first) {
    if (first == 0) {
        // All the list's entries are the array's: it takes the list whole.
        array->_list.swap(pending);
        return;
    }
    auto start = pending.begin() + static_cast<std::ptrdiff_t>(first);
    array->_list.assign(std::make_move_iterator(start), std::make_move_iterator(pending.end()));
    pending.erase(start, pending.end());
}

JTokenPtr JTreeBuilder::Number(Lexer& lexer) {
    JsonReader::Scalar value;
    switch (JsonReader::ConvertNumber(lexer, value)) {
        case JsonToken::Int:
            return NewToken<JInt>(std::get<int32_t>(value));
        case JsonToken::Long:
            if (std::holds_alternative<uint64_t>(value)) {
                // The reader has taken the next token by the time the value is built.
                Next(lexer);
                throw JInvalidTypeException("Can not cast from UInt64 to JLong!");
            }
            return NewToken<JLong>(std::get<int64_t>(value));
        case JsonToken::Float:
            return NewToken<JFloat>(std::get<float>(value));
        default:
            return NewToken<JDouble>(std::get<double>(value));
    }
}

JTokenPtr JTreeBuilder::Value(Lexer& lexer) {
    switch (lexer.Token()) {
        case '{':
            return NewToken<JObject>();
        case '[':
            return NewToken<JArray>();
        case '"':
            return NewToken<JString>(std::string(lexer.StringValue()));
        case SYMBOL(ParserToken::Number):
            return Number(lexer);
        case SYMBOL(ParserToken::True):
            return NewToken<JBool>(true);
        case SYMBOL(ParserToken::False):
            return NewToken<JBool>(false);
        case SYMBOL(ParserToken::Null):
            return NewToken<JNull>();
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
    JTokenPtr root = Value(lexer);
    // Members (already named) and elements read but not yet stored.
    std::vector<JTokenPtr> pending;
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
                Fill(static_cast<JObject*>(current), pending, stack.back().first);
            } else {
                Fill(static_cast<JArray*>(current), pending, stack.back().first);
            }
            stack.pop_back();
            place = Place::AfterValue;
            continue;
        }
        std::string name;
        if (inObject) {
            if (token != '"') {
                FailAt(lexer);
            }
            name.assign(lexer.StringValue());
            if (Next(lexer) != ':') {
                FailAt(lexer);
            }
            Next(lexer);
        }
        JTokenPtr value = Value(lexer);
        if (inObject) {
            value->SetName(std::move(name));
        }
        auto* child = value->IsObject() || value->IsArray() ? static_cast<JCollection*>(value.get())
                                                            : nullptr;
        pending.push_back(std::move(value));
        if (child != nullptr) {
            stack.push_back({child, pending.size()});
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
