#include "json/JTreeBuilder.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>

#include "json/JCollection.h"
#include "json/JDocument.h"
#include "json/JInvalidTypeException.h"
#include "json/JsonException.h"
#include "json/JsonReader.h"
#include "json/Lexer.h"
#include "json/ParserToken.h"

namespace tabby {

namespace {

using Tag = JDocument::Tag;

// Up to this many members a new key is compared with each earlier one.
constexpr size_t LINEAR_CHECK_LIMIT = 16;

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

template <class Unit>
Unit Load(const char* at) {
    Unit unit;
    std::memcpy(&unit, at, sizeof(unit));
    return unit;
}

// Whether two texts are the same. Member names are mostly short: those are
// compared as two overlapping words each, without a call.
bool SameText(std::string_view a, std::string_view b) {
    size_t size = a.size();
    if (size != b.size()) {
        return false;
    }
    const char* x = a.data();
    const char* y = b.data();
    if (size >= 8 && size <= 16) {
        return Load<uint64_t>(x) == Load<uint64_t>(y) &&
               Load<uint64_t>(x + size - 8) == Load<uint64_t>(y + size - 8);
    }
    if (size >= 4 && size < 8) {
        return Load<uint32_t>(x) == Load<uint32_t>(y) &&
               Load<uint32_t>(x + size - 4) == Load<uint32_t>(y + size - 4);
    }
    return a == b;
}

size_t HashText(std::string_view text) {
    return std::hash<std::string_view>()(text);
}

}  // namespace

void JTreeBuilder::KeySet::Clear() {
    // Dropped rather than emptied in place: after a wide object, a set as wide
    // emptied for every later object would cost more than the objects.
    if (_size > 0) {
        _slots = {};
        _size = 0;
    }
}

uint32_t JTreeBuilder::KeySet::Find(std::string_view text, const JDocument& document) const {
    if (_slots.empty()) {
        return NONE;
    }
    auto hash = static_cast<uint32_t>(HashText(text));
    size_t mask = _slots.size() - 1;
    for (size_t slot = hash & mask; _slots[slot].second != 0; slot = (slot + 1) & mask) {
        uint32_t key = _slots[slot].second - 1;
        if (_slots[slot].first == hash && document.KeyText(key) == text) {
            return key;
        }
    }
    return NONE;
}

void JTreeBuilder::KeySet::Add(uint32_t key, std::string_view text) {
    if ((_size + 1) * 2 > _slots.size()) {
        Grow();
    }
    auto hash = static_cast<uint32_t>(HashText(text));
    size_t mask = _slots.size() - 1;
    size_t slot = hash & mask;
    while (_slots[slot].second != 0) {
        slot = (slot + 1) & mask;
    }
    _slots[slot] = {hash, key + 1};
    ++_size;
}

void JTreeBuilder::KeySet::Grow() {
    constexpr size_t FIRST = 64;
    std::vector<std::pair<uint32_t, uint32_t>> old(std::max(FIRST, _slots.size() * 2));
    std::swap(old, _slots);
    size_t mask = _slots.size() - 1;
    for (const auto& entry : old) {
        if (entry.second == 0) {
            continue;
        }
        size_t slot = entry.first & mask;
        while (_slots[slot].second != 0) {
            slot = (slot + 1) & mask;
        }
        _slots[slot] = entry;
    }
}

void JTreeBuilder::Enter(Level& level, JDocument& document, bool object) {
    level.header = document.Open(object ? Tag::Object : Tag::Array);
    level.object = object;
    level.count = 0;
    level.marked = false;
    level.repeats = false;
    level.keysReused = true;
    level.keyBits = 0;
    level.seen.Clear();
    level.seenCount = 0;
}

void JTreeBuilder::Close(Level& level, JDocument& document) {
    document.Close(level.header, level.count, level.marked);
    if (level.object) {
        // Repeats leave a key twice among the first ones.
        level.distinctKeys = level.repeats ? 0 : level.count;
    }
}

uint64_t JTreeBuilder::KeyBit(std::string_view text) {
    // Keys mostly differ in length or at either end.
    size_t mix = text.empty() ? 0
                              : text.size() * 7 + static_cast<unsigned char>(text.front()) * 3 +
                                    static_cast<unsigned char>(text.back());
    return uint64_t{1} << (mix % 64);
}

uint32_t JTreeBuilder::Repeated(Level& level, const JDocument& document, std::string_view text) {
    size_t place = level.count;
    if (place <= LINEAR_CHECK_LIMIT) {
        if ((level.keyBits & KeyBit(text)) == 0) {
            return KeySet::NONE;
        }
        for (size_t i = 0; i < place; ++i) {
            if (SameText(document.KeyText(level.keys[i]), text)) {
                return level.keys[i];
            }
        }
        return KeySet::NONE;
    }
    for (; level.seenCount < place; ++level.seenCount) {
        uint32_t key = level.keys[level.seenCount];
        std::string_view keyText = document.KeyText(key);
        if (level.seen.Find(keyText, document) == KeySet::NONE) {
            level.seen.Add(key, keyText);
        }
    }
    return level.seen.Find(text, document);
}

void JTreeBuilder::AddKey(Level& level, JDocument& document, std::string_view text) {
    size_t place = level.count;
    uint32_t key = KeySet::NONE;
    if (place < level.keys.size() && SameText(document.KeyText(level.keys[place]), text)) {
        key = level.keys[place];
    } else {
        level.keysReused = false;
    }
    if (!level.keysReused || place >= level.distinctKeys) {
        uint32_t earlier = Repeated(level, document, text);
        if (earlier != KeySet::NONE) {
            key = earlier;
            level.repeats = true;
            level.marked = true;
        }
    }
    if (key == KeySet::NONE) {
        key = document.AddKey(text);
    }
    if (place == level.keys.size()) {
        // Objects of a dozen members or so are common; growing to that size
        // step by step would cost most of a small message's parse.
        constexpr size_t USUAL_MEMBERS = 16;
        if (level.keys.capacity() == 0) {
            level.keys.reserve(USUAL_MEMBERS);
        }
        level.keys.push_back(key);
    } else {
        level.keys[place] = key;
    }
    level.keyBits |= KeyBit(text);
    document.Add(Tag::Key, key);
}

// Inline, as most numbers of data files are short: they are taken straight from their parts.
inline void JTreeBuilder::AddNumber(Lexer& lexer, JDocument& document) {
    const NumberParts& parts = lexer.Number();
    if (std::optional<int64_t> whole = parts.ShortWhole()) {
        if (*whole >= INT32_MIN && *whole <= INT32_MAX) {
            document.Add(Tag::Int, static_cast<uint32_t>(static_cast<int32_t>(*whole)));
        } else {
            document.Add(Tag::Long);
            document.AddWord(static_cast<uint64_t>(*whole));
        }
        return;
    }
    if (std::optional<float> real = parts.ShortFloat()) {
        document.Add(Tag::Float, std::bit_cast<uint32_t>(*real));
        return;
    }
    AddConvertedNumber(lexer, document);
}

void JTreeBuilder::AddConvertedNumber(Lexer& lexer, JDocument& document) {
    JsonReader::Scalar value;
    switch (JsonReader::ConvertNumber(lexer, value)) {
        case JsonToken::Int:
            document.Add(Tag::Int, static_cast<uint32_t>(std::get<int32_t>(value)));
            return;
        case JsonToken::Long:
            if (std::holds_alternative<uint64_t>(value)) {
                // The reader has taken the next token by the time the value is built.
                Next(lexer);
                throw JInvalidTypeException("Can not cast from UInt64 to JLong!");
            }
            document.Add(Tag::Long);
            document.AddWord(static_cast<uint64_t>(std::get<int64_t>(value)));
            return;
        case JsonToken::Float:
            document.Add(Tag::Float, std::bit_cast<uint32_t>(std::get<float>(value)));
            return;
        default:
            document.Add(Tag::Double);
            document.AddWord(std::bit_cast<uint64_t>(std::get<double>(value)));
            return;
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
    auto document = JDocument::Create(text.size());
    // The open collections by depth; levels past `depth` wait for reuse.
    constexpr size_t USUAL_DEPTH = 8;
    std::vector<Level> levels;
    levels.reserve(USUAL_DEPTH);
    levels.emplace_back();
    size_t depth = 0;
    // The innermost open collection and the bracket that closes it, kept at
    // hand rather than looked up in the levels at every token.
    Level* open = nullptr;
    int closing = 0;
    auto at = [&](size_t level) {
        open = &levels[level];
        closing = open->object ? '}' : ']';
    };
    Enter(levels[0], *document, lexer.Token() == '{');
    at(0);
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
            Close(*open, *document);
            if (depth == 0) {
                break;
            }
            bool marked = open->marked;
            at(--depth);
            open->marked = open->marked || marked;
            place = Place::AfterValue;
            continue;
        }
        if (open->object) {
            if (token != '"') {
                FailAt(lexer);
            }
            AddKey(*open, *document, lexer.StringValue());
            if (Next(lexer) != ':') {
                FailAt(lexer);
            }
            token = Next(lexer);
        }
        ++open->count;
        place = Place::AfterValue;
        switch (token) {
            case SYMBOL(ParserToken::Number):
                AddNumber(lexer, *document);
                break;
            case '"':
                document->AddString(lexer.StringValue());
                break;
            case '{':
            case '[':
                if (++depth == levels.size()) {
                    levels.emplace_back();
                }
                Enter(levels[depth], *document, token == '{');
                at(depth);
                place = Place::Start;
                break;
            case SYMBOL(ParserToken::True):
                document->Add(Tag::True);
                break;
            case SYMBOL(ParserToken::False):
                document->Add(Tag::False);
                break;
            case SYMBOL(ParserToken::Null):
                document->Add(Tag::Null);
                break;
            default:
                FailAt(lexer);
        }
    }
    // Like the reader, look at the token after the value: bad text there fails.
    lexer.NextToken();
    document->Finish();
    JTokenPtr root = JDocument::MakeToken(document, 0);
    if (document->Marked(0)) {
        JCollection::OpenMarked(static_cast<JCollection&>(*root));
    }
    return root;
}

}  // namespace tabby
