/*
 * Stores a parsed text as tagged words plus a text buffer, and turns parts of it into tokens,
 * written output or copies on request. Building starts with Create and runs in text order: Open
 * writes a provisional header, the entries follow, Close completes it, and Finish trims spare
 * room. Reading goes by word index: TagAt tells the kind of value and End gives the place after
 * it. FillEntry makes simple values into tokens but leaves strings and collections as places,
 * which MakeToken takes up later. Tokens, member names and the document itself share one arena,
 * whose user count decides when that memory goes.
 */
#include "json/JDocument.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <unordered_map>

#include "json/JArray.h"
#include "json/JBool.h"
#include "json/JNull.h"
#include "json/JNumber.h"
#include "json/JObject.h"
#include "json/JString.h"
#include "json/JsonWriter.h"

namespace tabby {

namespace {

// Grows or shrinks a buffer to `count` items of `unit` bytes, keeping its
// first `size`. The tape and the texts are plain buffers rather than vectors so
// that giving back the room a text did not need is one realloc, which the heap
// mostly does in place, instead of a copy of the whole tape. A buffer in the
// arena moves to the heap.
template <class T>
T* Resize(T* data, size_t size, size_t count, bool& onHeap) {
    // With a null pointer realloc acts as malloc, which is how an arena buffer gets its first heap
    // block. At least one item is asked for, because a size of zero may yield null and would look
    // like a failed allocation.
    void* resized = std::realloc(onHeap ? data : nullptr, std::max<size_t>(count, 1) * sizeof(T));
    if (resized == nullptr) {
        throw std::bad_alloc();
    }
    if (!onHeap) {
        std::memcpy(resized, data, size * sizeof(T));
        onHeap = true;
    }
    return static_cast<T*>(resized);
}

// A value takes at least two bytes of text ("1,") and mostly four to eight
// in data files; most of a text's bytes are strings only in text-heavy ones.
constexpr size_t BYTES_PER_WORD = 4;
constexpr size_t SMALL = 16;
// Small texts, messages mostly, are mainly names and strings: their room
// for all of it costs less than growing, and lives in the arena.
constexpr size_t SMALL_TEXT = 1024;
// Texts of a few hundred bytes mostly have a dozen member names or more.
constexpr size_t USUAL_KEYS = 16;

}  // namespace

JDocumentRef JDocument::Create(size_t textBytes) {
    // A text of 1000 bytes gets 1000 / 4 + 16 = 266 words and 1016 bytes of text room, all in the
    // arena's block. One of 4000 bytes gets 1016 words and 2016 bytes, both on the heap.
    size_t tapeWords = textBytes / BYTES_PER_WORD + SMALL;
    bool small = textBytes <= SMALL_TEXT;
    size_t textRoom = (small ? textBytes : textBytes / 2) + SMALL;
    // The document's own block, its buffers and what aligning them may skip.
    constexpr size_t DOCUMENT_BYTES = sizeof(JDocument) + 64;
    size_t bytes = DOCUMENT_BYTES + (small ? tapeWords * sizeof(uint64_t) + textRoom : 0);
    JTokenArena* tokens = JTokenArena::Create(bytes);
    // The document's block keeps the arena alive until the document is gone.
    tokens->Retain();
    // The arena has two users now. The destructor releases the one the constructor takes over, and
    // JDocumentRef::Destroy releases the one retained above once the destructor has returned, so
    // the memory the document stands in outlasts it.
    JDocumentRef document(new (tokens->Allocate(sizeof(JDocument), alignof(JDocument)))
                              JDocument(tokens));
    if (small) {
        document->_tape = static_cast<uint64_t*>(
            tokens->Allocate(tapeWords * sizeof(uint64_t), alignof(uint64_t)));
        document->_tapeCapacity = tapeWords;
        document->_tapeOnHeap = false;
        document->_text = static_cast<char*>(tokens->Allocate(textRoom, 1));
        document->_textCapacity = textRoom;
        document->_textOnHeap = false;
    } else {
        document->GrowTape(tapeWords);
        document->GrowText(textRoom);
    }
    document->_keys.reserve(USUAL_KEYS);
    return document;
}

JDocument::JDocument(JTokenArena* tokens) : _tokens(tokens) {}

JDocument::~JDocument() {
    if (_tapeOnHeap) {
        std::free(_tape);
    }
    if (_textOnHeap) {
        std::free(_text);
    }
    // The names in _keys are destroyed after this body. Each one retained the arena for itself, so
    // this release cannot free the memory under them.
    _tokens->Release();
}

void JDocument::GrowTape(size_t more) {
    if (_tapeCapacity - _tapeSize >= more) {
        return;
    }
    // Doubling keeps repeated single additions cheap, while a larger request is met exactly: a
    // full tape of 266 words that needs one more grows to 532, but one that needs 300 more grows
    // to 566.
    _tapeCapacity = std::max(_tapeSize + more, _tapeCapacity * 2);
    _tape = Resize(_tape, _tapeSize, _tapeCapacity, _tapeOnHeap);
}

void JDocument::GrowText(size_t more) {
    if (_textCapacity - _textSize >= more) {
        return;
    }
    _textCapacity = std::max(_textSize + more, _textCapacity * 2);
    _text = Resize(_text, _textSize, _textCapacity, _textOnHeap);
}

void JDocument::GrowTextFor(size_t bytes) {
    // The length is stored in four bytes, so a longer text must be refused before AddText narrows
    // its size.
    if (bytes > UINT32_MAX) {
        throw std::length_error("A JSON string of more than 4 GB");
    }
    GrowText(sizeof(uint32_t) + bytes);
}

// Notes where the text will start before AddText moves _textSize; the name stays empty until
// KeyName is asked for it. Equal names are not looked for here: a caller that wants them to share
// a number has to keep track, as CopyToken does. The key's word on the tape is also left to the
// caller.
uint32_t JDocument::AddKey(std::string_view text) {
    _keys.push_back(Key{_textSize, JName()});
    AddText(text);
    return static_cast<uint32_t>(_keys.size() - 1);
}

size_t JDocument::Open(Tag tag) {
    // The place is an index, not a pointer, since the tape may move as entries are added before
    // Close.
    size_t at = _tapeSize;
    GrowTape(2);
    _tape[_tapeSize++] = Word(tag, 0);
    _tape[_tapeSize++] = 0;
    return at;
}

void JDocument::Close(size_t at, uint64_t count, bool marked) {
    // Must run right after the last entry, as the size is taken from the current end of the tape.
    // For [1,2] at place 0, two header words and two ints give a count of 2 and a size of 4.
    _tape[at] = Word(TagAt(at), count) | (marked ? MARK : 0);
    _tape[at + 1] = _tapeSize - at;
}

void JDocument::Finish() {
    // Room that would take a page or more of its own goes back.
    constexpr size_t SLACK = 4096;
    // Buffers still in the arena never get here: they have at most 272 words (2176 bytes) and 1040
    // bytes of text, less than SLACK, so trimming does not move them to the heap.
    if ((_tapeCapacity - _tapeSize) * sizeof(uint64_t) >= SLACK) {
        _tape = Resize(_tape, _tapeSize, _tapeSize, _tapeOnHeap);
        _tapeCapacity = _tapeSize;
    }
    if (_textCapacity - _textSize >= SLACK) {
        _text = Resize(_text, _textSize, _textSize, _textOnHeap);
        _textCapacity = _textSize;
    }
    if ((_keys.capacity() - _keys.size()) * sizeof(Key) >= SLACK) {
        _keys.shrink_to_fit();
    }
}

// Texts are packed without padding, so the length may be unaligned and is copied out rather than
// read in place. The view points into _text and is invalid once adding text moves that buffer.
std::string_view JDocument::TextAt(uint64_t offset) const {
    uint32_t length;
    std::memcpy(&length, _text + offset, sizeof(length));
    return {_text + offset + sizeof(length), length};
}

std::string_view JDocument::KeyText(uint32_t key) const {
    return TextAt(_keys[key].text);
}

std::string_view JDocument::StringAt(size_t at) const {
    return TextAt(_tape[at] & PAYLOAD_MASK);
}

size_t JDocument::End(size_t at) const {
    switch (TagAt(at)) {
        case Tag::Long:
        case Tag::Double:
            return at + 2;
        case Tag::Object:
        case Tag::Array:
            // The stored size steps over the whole collection, nested ones included, without
            // visiting its entries.
            return at + static_cast<size_t>(_tape[at + 1]);
        default:
            return at + 1;
    }
}

void JDocument::FillEntry(size_t& at, const JName& name, JSlot& entry) {
    uint64_t word = _tape[at];
    switch (TagAt(at)) {
        case Tag::Int:
            // Narrowing to 32 bits drops the tag, and the signed cast brings back the sign:
            // 0x04000000FFFFFFFF becomes 0xFFFFFFFF, then -1.
            entry.HoldValue(New<JInt>(static_cast<int32_t>(static_cast<uint32_t>(word))), name);
            break;
        case Tag::Float:
            entry.HoldValue(New<JFloat>(std::bit_cast<float>(static_cast<uint32_t>(word))), name);
            break;
        case Tag::True:
            entry.HoldValue(New<JBool>(true), name);
            break;
        case Tag::False:
            entry.HoldValue(New<JBool>(false), name);
            break;
        case Tag::Null:
            entry.HoldValue(New<JNull>(), name);
            break;
        case Tag::Long:
            // Moves on to the word with the value; the increment after the switch then passes that
            // one too.
            entry.HoldValue(New<JLong>(static_cast<int64_t>(_tape[++at])), name);
            break;
        case Tag::Double:
            entry.HoldValue(New<JDouble>(std::bit_cast<double>(_tape[++at])), name);
            break;
        default:
            entry.HoldPlace(at);
            at = End(at);
            return;
    }
    ++at;
}

// Makes the name on first request and keeps it, so members with the same key number share one
// string. The reference points into _keys and does not survive an AddKey that makes the vector
// grow.
const JName& JDocument::KeyName(uint32_t key) {
    Key& entry = _keys[key];
    if (entry.name.IsEmpty()) {
        entry.name = JName(TextAt(entry.text), _tokens);
    }
    return entry.name;
}

void JDocument::Write(size_t at, JsonWriter& writer) const {
    switch (TagAt(at)) {
        case Tag::Object:
            writer.WriteObjectStart();
            break;
        case Tag::Array:
            writer.WriteArrayStart();
            break;
        default:
            // Takes the word for a string without checking, so `at` must not be a number, bool or
            // null; FillEntry makes those into tokens of their own.
            writer.Write(StringAt(at));
            return;
    }
    WriteRest(at, writer);
}

void JDocument::WriteRest(size_t at, JsonWriter& writer) const {
    struct Open {
        size_t end;
        bool object;
    };
    constexpr size_t USUAL_DEPTH = 16;
    std::vector<Open> open;
    open.reserve(USUAL_DEPTH);
    open.push_back({End(at), TagAt(at) == Tag::Object});
    at = First(at);
    while (true) {
        // Ends are checked before the word is read, since `at` may already be past the tape.
        // Several collections can end together: in [[1]] the outer one starts at 0 with size 5 and
        // the inner at 2 with size 3, so both close at 5. An empty collection closes at once, as
        // its first entry is its end.
        while (at == open.back().end) {
            if (open.back().object) {
                writer.WriteObjectEnd();
            } else {
                writer.WriteArrayEnd();
            }
            open.pop_back();
            if (open.empty()) {
                return;
            }
        }
        uint64_t word = _tape[at];
        switch (TagAt(at)) {
            case Tag::Key:
                writer.WritePropertyName(KeyText(static_cast<uint32_t>(word & PAYLOAD_MASK)));
                break;
            case Tag::Object:
                writer.WriteObjectStart();
                open.push_back({End(at), true});
                at += 2;
                // Both header words are passed already, so the increment below the switch must be
                // skipped.
                continue;
            case Tag::Array:
                writer.WriteArrayStart();
                open.push_back({End(at), false});
                at += 2;
                continue;
            case Tag::Int:
                writer.Write(static_cast<int32_t>(static_cast<uint32_t>(word)));
                break;
            case Tag::Float:
                writer.Write(std::bit_cast<float>(static_cast<uint32_t>(word)));
                break;
            case Tag::Long:
                writer.Write(static_cast<int64_t>(_tape[++at]));
                break;
            case Tag::Double:
                writer.Write(std::bit_cast<double>(_tape[++at]));
                break;
            case Tag::String:
                writer.Write(StringAt(at));
                break;
            case Tag::True:
                writer.Write(true);
                break;
            case Tag::False:
                writer.Write(false);
                break;
            default:
                writer.Write(static_cast<const char*>(nullptr));
                break;
        }
        ++at;
    }
}

JTokenPtr JDocument::MakeToken(const JDocumentRef& document, size_t at) {
    switch (document->TagAt(at)) {
        case Tag::Object:
            return document->New<JObject>(document, at);
        case Tag::Array:
            return document->New<JArray>(document, at);
        default:
            // A string token gets its own copy of the text and needs no reference to the document,
            // unlike the collections above, which read from it later.
            return document->New<JString>(std::string(document->StringAt(at)));
    }
}

JTokenPtr JDocument::CopyToken(size_t at) const {
    if (!IsCollection(at)) {
        return std::make_shared<JString>(std::string(StringAt(at)));
    }
    JDocumentRef copy = Create(0);
    size_t stop = End(at);
    // The copy has exactly as many words as the original, so the tape grows at most once here; the
    // text room grows as strings arrive.
    copy->GrowTape(stop - at);
    // The copy's names, by the number of the same name here.
    std::unordered_map<uint32_t, uint32_t> keys;
    while (at < stop) {
        uint64_t word = _tape[at];
        switch (TagAt(at)) {
            case Tag::Object:
            case Tag::Array:
                copy->AddWord(word & ~MARK);
                copy->AddWord(_tape[at + 1]);
                // Steps over the header alone, so the same flat loop copies the entries at every
                // depth without recursion.
                at += 2;
                continue;
            case Tag::Long:
            case Tag::Double:
                copy->AddWord(word);
                // The second word is raw value bits and must be copied along with the first, or
                // the loop would read a tag out of it.
                copy->AddWord(_tape[at + 1]);
                at += 2;
                continue;
            case Tag::String:
                // Strings and keys cannot be copied as words: their payloads are an offset and a
                // number that hold for this document alone.
                copy->AddString(StringAt(at));
                break;
            case Tag::Key: {
                uint32_t key = KeyAt(at);
                auto [found, added] = keys.try_emplace(key, 0);
                if (added) {
                    found->second = copy->AddKey(KeyText(key));
                }
                copy->Add(Tag::Key, found->second);
                break;
            }
            default:
                copy->AddWord(word);
                break;
        }
        ++at;
    }
    copy->Finish();
    return MakeToken(copy, 0);
}

}  // namespace tabby
