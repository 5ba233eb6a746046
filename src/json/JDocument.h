#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "json/JDocumentRef.h"
#include "json/JName.h"
#include "json/JSlot.h"
#include "json/JToken.h"
#include "json/JTokenArena.h"

namespace tabby {

class JsonWriter;

// The values of a parsed text in one piece: a tape of 64-bit words in text
// order and one buffer for the texts of its strings and member names. The
// tree's tokens are made from it only when someone asks for them; until then a
// parsed tree costs a word or two per value, and freeing it frees the two
// buffers. A word holds a tag in its top byte and a payload below it:
//   null, true, false           the tag alone
//   int, float                  the 32 bits of the value
//   long, double                the tag, then the 64 bits of the value in the next word
//   string                      where its text starts in the text buffer
//   key                         the number of a member name, before each member's value
//   object, array               the number of entries, then the size in words of
//                               the whole collection, header included
// Sizes rather than positions, so that a collection can be copied as it is.
// An object is marked when it has repeated keys or holds such an object: those
// are opened into tokens at once, and every other reader may take the tape as
// it stands. Like the tokens, a document belongs to one thread at a time: its
// member names are made on first request.
class JDocument {
public:
    enum class Tag : uint8_t {
        Null = 1,
        True,
        False,
        Int,
        Float,
        Long,
        Double,
        String,
        Key,
        Object,
        Array
    };

    // A document for the values of a text of that many bytes, with room for
    // them as most texts need. A small text's document, its room and the
    // memory of its tokens take one block.
    static JDocumentRef Create(size_t textBytes);
    JDocument(const JDocument&) = delete;
    JDocument& operator=(const JDocument&) = delete;
    ~JDocument();

    // Building, in text order.
    void Add(Tag tag, uint64_t payload = 0) { AddWord(Word(tag, payload)); }
    void AddWord(uint64_t word) {
        if (_tapeSize == _tapeCapacity) {
            GrowTape(1);
        }
        _tape[_tapeSize++] = word;
    }
    void AddString(std::string_view text) {
        Add(Tag::String, _textSize);
        AddText(text);
    }
    // A new member name; its number.
    uint32_t AddKey(std::string_view text);
    // The header of a collection whose entries follow; its place.
    size_t Open(Tag tag);
    // Completes the header at `at` once its entries are in.
    void Close(size_t at, uint64_t count, bool marked);
    // Gives back the room the text did not need.
    void Finish();
    size_t Size() const { return _tapeSize; }
    std::string_view KeyText(uint32_t key) const;

    // Reading.
    Tag TagAt(size_t at) const { return static_cast<Tag>((_tape[at] >> TAG_SHIFT) & TAG_MASK); }
    bool Marked(size_t at) const { return (_tape[at] & MARK) != 0; }
    bool IsCollection(size_t at) const {
        return TagAt(at) == Tag::Object || TagAt(at) == Tag::Array;
    }
    size_t CountAt(size_t at) const { return static_cast<size_t>(_tape[at] & PAYLOAD_MASK); }
    // The place after the value at `at`.
    size_t End(size_t at) const;
    // The first entry of the collection at `at`.
    static size_t First(size_t at) { return at + 2; }
    uint32_t KeyAt(size_t at) const { return static_cast<uint32_t>(_tape[at] & PAYLOAD_MASK); }
    std::string_view StringAt(size_t at) const;
    // Fills the entry of a collection for the value at `at`, an entry that
    // holds no token yet, and moves `at` past the value: with the token of a
    // null, bool or number, named `name`; with its place on the tape for a
    // string or a collection.
    void FillEntry(size_t& at, const JName& name, JSlot& entry);
    // The name of a member, one for all members under the same key.
    const JName& KeyName(uint32_t key);

    // A new token in the memory of the tokens made from this document.
    template <class T, class... Args>
    std::shared_ptr<T> New(Args&&... args) {
        return std::allocate_shared<T>(JArenaAllocator<T>(_tokens), std::forward<Args>(args)...);
    }
    // The memory of the tokens made from this document.
    JTokenArena* Tokens() const { return _tokens; }

    // Writes the value at `at` without recursion, so deep trees cannot exhaust the stack.
    void Write(size_t at, JsonWriter& writer) const;
    // Writes what follows the opening bracket of the collection at `at`.
    void WriteRest(size_t at, JsonWriter& writer) const;
    // The token of the string or collection at `at`; a collection's token views the document.
    static JTokenPtr MakeToken(const JDocumentRef& document, size_t at);
    // A deep copy of the string or collection at `at`: a collection gets a
    // document of its own, holding that collection alone.
    JTokenPtr CopyToken(size_t at) const;

private:
    friend class JDocumentRef;

    static constexpr int TAG_SHIFT = 56;

    // A document that takes over the one user of `tokens`, in their memory.
    explicit JDocument(JTokenArena* tokens);
    static constexpr uint64_t TAG_MASK = 0x7f;
    static constexpr uint64_t MARK = uint64_t{1} << 63;
    static constexpr uint64_t PAYLOAD_MASK = (uint64_t{1} << TAG_SHIFT) - 1;

    static uint64_t Word(Tag tag, uint64_t payload) {
        return (static_cast<uint64_t>(tag) << TAG_SHIFT) | payload;
    }
    void AddText(std::string_view text) {
        size_t bytes = sizeof(uint32_t) + text.size();
        if (_textCapacity - _textSize < bytes || text.size() > UINT32_MAX) {
            GrowTextFor(text.size());
        }
        auto length = static_cast<uint32_t>(text.size());
        std::memcpy(_text + _textSize, &length, sizeof(length));
        std::memcpy(_text + _textSize + sizeof(length), text.data(), text.size());
        _textSize += bytes;
    }
    // Room for a text of that many bytes and its length, which must fit in four bytes.
    void GrowTextFor(size_t bytes);
    std::string_view TextAt(uint64_t offset) const;
    // Room for `more` words.
    void GrowTape(size_t more);
    void GrowText(size_t more);

    // The buffers come from the general heap, or for a small text first from
    // the arena, which frees them with itself.
    uint64_t* _tape = nullptr;
    size_t _tapeSize = 0;
    size_t _tapeCapacity = 0;
    bool _tapeOnHeap = true;
    // Each text as its length in four bytes, then its bytes.
    char* _text = nullptr;
    size_t _textSize = 0;
    size_t _textCapacity = 0;
    bool _textOnHeap = true;
    struct Key {
        uint64_t text;
        JName name;
    };
    std::vector<Key> _keys;
    JTokenArena* _tokens;
    // The references to the document (JDocumentRef).
    size_t _users = 1;
};

}  // namespace tabby
