#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>
#include <vector>

#include "json/JToken.h"
#include "json/TokenPool.h"

namespace tabby {

class JsonWriter;

// An entry of a collection: a token, or a null, bool or number kept inline.
// Parsed trees are mostly such values, and a shared token for each would cost
// a heap block, a reference count and a virtual destructor apiece; so an entry
// makes the token of its value only when someone asks for it, and keeps that
// token from then on, which keeps handing out the same one. Several threads
// may read one tree at once: making the token is guarded.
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

    // Moves are made only while nobody else reads the entry. Copy() copies.
    JSlot(JSlot&& other) noexcept
        : _token(std::move(other._token)), _payload(other._payload), _kind(other.KindNow()) {
        other._kind.store(Kind::Empty, std::memory_order_relaxed);
    }
    JSlot& operator=(JSlot&& other) noexcept {
        if (this != &other) {
            _token = std::move(other._token);
            _payload = other._payload;
            _kind.store(other.KindNow(), std::memory_order_relaxed);
            other._kind.store(Kind::Empty, std::memory_order_relaxed);
        }
        return *this;
    }
    ~JSlot() = default;

    bool IsEmpty() const { return _kind.load(std::memory_order_relaxed) == Kind::Empty; }
    // The kind of the value, without making its token.
    JType Type() const;
    // The token when the entry holds one, else null.
    JToken* Held() const {
        return _kind.load(std::memory_order_acquire) == Kind::Token ? _token.get() : nullptr;
    }
    // The token of the value, made on the first request; a token made here is
    // named `name`, so that an object's member comes named after its key.
    const JTokenPtr& Token(std::string_view name = {}) const;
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

    JSlot(Kind kind, Payload payload) : _payload(payload), _kind(kind) {}
    Kind KindNow() const { return _kind.load(std::memory_order_relaxed); }
    JTokenPtr MakeToken() const;

    mutable JTokenPtr _token;
    Payload _payload{};
    // Turns to Token, once, after _token is set.
    mutable std::atomic<Kind> _kind{Kind::Empty};
};

}  // namespace tabby

namespace tabby {

// Entries come from the token pool too: most collections are small.
using JSlotList = std::vector<JSlot, TokenAllocator<JSlot>>;

}  // namespace tabby
