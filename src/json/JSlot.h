#pragma once

#include <cstdint>
#include <new>
#include <vector>

#include "json/JName.h"
#include "json/JToken.h"
#include "json/TokenPool.h"

namespace tabby {

class JsonWriter;

// An entry of a collection: a token, or a null, bool or number kept inline.
// Parsed trees are mostly such values, and a shared token for each would cost
// a heap block, a reference count and a virtual destructor apiece; so an entry
// makes the token of its value only when someone asks for it, and keeps that
// token from then on, which keeps handing out the same one. Like the tokens, an
// entry belongs to one thread at a time: reading it may make its token.
class JSlot {
public:
    // Empty: a freed place of an object.
    JSlot() = default;
    explicit JSlot(JTokenPtr token);
    static JSlot Null();
    explicit JSlot(bool value);
    explicit JSlot(int32_t value);
    explicit JSlot(int64_t value);
    explicit JSlot(float value);
    explicit JSlot(double value);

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
    JToken* Held() const { return _kind == Kind::Token ? _storage.token.get() : nullptr; }
    // The token of the value, made on the first request; a token made here is
    // named `name`, so that an object's member comes named after its key.
    const JTokenPtr& Token(const JName& name = {}) const {
        return _kind == Kind::Token ? _storage.token : MadeToken(name);
    }
    // A deep copy: inline values as they are, tokens through Copy.
    JSlot Copy() const;
    // Writes an inline value; a token through its own Write.
    void Write(JsonWriter& writer) const;
    // Moves the token out, leaving the entry empty; null for inline values.
    JTokenPtr TakeToken();
    // Asks the processor to fetch a held token's memory, with its reference
    // count just before it, ahead of a release.
    void Prefetch() const {
        if (JToken* token = Held()) {
            __builtin_prefetch(reinterpret_cast<const char*>(token) - 16);
            __builtin_prefetch(token);
        }
    }

private:
    enum class Kind : uint8_t { Empty, Token, Null, Bool, Int, Long, Float, Double };
    union Payload {
        bool boolean;
        int32_t whole;
        int64_t longWhole;
        float single;
        double real;
    };
    // The token or the inline value, as the kind says.
    union Storage {
        Storage() : payload{} {}
        ~Storage() {}
        JTokenPtr token;
        Payload payload;
    };

    JSlot(Kind kind, Payload payload) : _kind(kind) { _storage.payload = payload; }
    void MoveFrom(JSlot& other) noexcept {
        if (other._kind == Kind::Token) {
            new (&_storage.token) JTokenPtr(std::move(other._storage.token));
            other._storage.token.~JTokenPtr();
        } else {
            _storage.payload = other._storage.payload;
        }
        _kind = other._kind;
        other._kind = Kind::Empty;
    }
    void Clear() noexcept {
        if (_kind == Kind::Token) {
            _storage.token.~JTokenPtr();
        }
        _kind = Kind::Empty;
    }
    // Token() on the first request: makes the token of the value and keeps it.
    const JTokenPtr& MadeToken(const JName& name) const;
    static JTokenPtr MakeToken(Kind kind, Payload payload);

    mutable Storage _storage;
    mutable Kind _kind = Kind::Empty;
};

// Entries come from the token pool too: most collections are small.
using JSlotList = std::vector<JSlot, TokenAllocator<JSlot>>;

}  // namespace tabby
