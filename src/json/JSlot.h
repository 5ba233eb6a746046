#pragma once

#include <cstdint>
#include <new>
#include <vector>

#include "json/JDocumentRef.h"
#include "json/JName.h"
#include "json/JToken.h"
#include "json/JTokenArena.h"

namespace tabby {

class JDocument;
class JsonWriter;

// An entry of a collection: a token, or the place of a string or collection in
// the parsed document that the collection views. Nulls, booleans and numbers
// get their tokens as soon as their collection is opened, in the one pass over
// the document that lists the entries: a token made later, on request, would
// take a second look at every entry. A string or collection costs more to
// make, so an entry keeps only its place until someone asks for its token, and
// keeps that token from then on, which keeps handing out the same one. Like
// the tokens, an entry belongs to one thread at a time: reading it may make
// its token.
class JSlot {
public:
    // Empty: a freed place of an object.
    JSlot() = default;
    explicit JSlot(JTokenPtr token);
    // The value at that place of the collection's document.
    static JSlot Placed(size_t at);
    // Fills an entry that holds no token with the token of a value that is not a
    // collection, named `name`. Inline and in place: it runs for most values
    // of every tree read.
    template <class T>
    void HoldValue(std::shared_ptr<T> token, const JName& name) {
        token->SetName(name);
        new (&_storage.token) JTokenPtr(std::move(token));
        _kind = Kind::Token;
    }
    // Fills an entry that holds no token with the place of a value.
    void HoldPlace(size_t at) {
        _storage.at = at;
        _kind = Kind::Placed;
    }

    // Entries move; Copy() makes a deep copy.
    JSlot(JSlot&& other) noexcept { MoveFrom(other); }
    JSlot& operator=(JSlot&& other) noexcept {
        if (this != &other) {
            Clear();
            MoveFrom(other);
        }
        return *this;
    }
    ~JSlot() { Clear(); }

    bool IsEmpty() const { return _kind == Kind::Empty; }
    // The token when the entry holds one, else null.
    JToken* Held() const { return HoldsToken() ? _storage.token.get() : nullptr; }
    // Whether the entry holds the token of an object or an array; known without
    // a look at the token, so that a tree is released without reading every token.
    bool HoldsCollection() const { return _kind == Kind::Collection; }
    // Whether the entry holds a token that no one else holds.
    bool HeldAlone() const { return HoldsToken() && _storage.token.use_count() == 1; }
    // Where the entry's value is in the collection's document, if it is there.
    bool IsPlaced() const { return _kind == Kind::Placed; }
    size_t PlacedAt() const { return static_cast<size_t>(_storage.at); }
    // The token of the value, made on the first request from the collection's
    // `document`; a token made here is named `name`, so that an object's member
    // comes named after its key.
    const JTokenPtr& Token(const JName& name, const JDocumentRef& document) const {
        return HoldsToken() ? _storage.token : MadeToken(name, document);
    }
    // A deep copy: tokens through Copy, placed values from the document.
    JSlot Copy(const JDocument* document) const;
    // Writes a placed value; a token through its own Write.
    void Write(JsonWriter& writer, const JDocument* document) const;
    // Moves the token out, leaving the entry empty; null when it holds none.
    JTokenPtr TakeToken();

private:
    enum class Kind : uint8_t { Empty, Token, Collection, Placed };

    bool HoldsToken() const { return _kind == Kind::Token || _kind == Kind::Collection; }
    static Kind KindOf(const JTokenPtr& token) {
        return token->IsObject() || token->IsArray() ? Kind::Collection : Kind::Token;
    }
    // The token or the place, as the kind says.
    union Storage {
        Storage() : at(0) {}
        ~Storage() {}
        JTokenPtr token;
        uint64_t at;
    };

    void MoveFrom(JSlot& other) noexcept {
        if (other.HoldsToken()) {
            new (&_storage.token) JTokenPtr(std::move(other._storage.token));
            other._storage.token.~JTokenPtr();
        } else {
            _storage.at = other._storage.at;
        }
        _kind = other._kind;
        other._kind = Kind::Empty;
    }
    void Clear() noexcept {
        if (HoldsToken()) {
            _storage.token.~JTokenPtr();
        }
        _kind = Kind::Empty;
    }
    // Token() on the first request: makes the token of the value and keeps it.
    const JTokenPtr& MadeToken(const JName& name, const JDocumentRef& document) const;

    mutable Storage _storage;
    mutable Kind _kind = Kind::Empty;
};

// The lists of collections made from a document live in its arena.
using JSlotList = std::vector<JSlot, JArenaAllocator<JSlot>>;

}  // namespace tabby
