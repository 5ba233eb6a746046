/*
 * Moves an entry between its two forms, an inline value and a held token, with the kind saying
 * which part of the storage is alive. MadeToken turns the first into the second on request and for
 * good; Copy and Write handle both and never make a token for an inline value.
 */
#include "json/JSlot.h"

#include "json/JBool.h"
#include "json/JNull.h"
#include "json/JNumber.h"
#include "json/JsonWriter.h"

namespace tabby {

JSlot::JSlot(JTokenPtr token) : _kind(Kind::Token) {
    // Constructed in place: the storage starts out as a payload, so there is no pointer yet to
    // assign to.
    new (&_storage.token) JTokenPtr(std::move(token));
}

JSlot JSlot::Null() {
    return JSlot(Kind::Null, Payload{});
}

JSlot::JSlot(bool value) : JSlot(Kind::Bool, Payload{.boolean = value}) {}

JSlot::JSlot(int32_t value) : JSlot(Kind::Int, Payload{.whole = value}) {}

JSlot::JSlot(int64_t value) : JSlot(Kind::Long, Payload{.longWhole = value}) {}

JSlot::JSlot(float value) : JSlot(Kind::Float, Payload{.single = value}) {}

JSlot::JSlot(double value) : JSlot(Kind::Double, Payload{.real = value}) {}

const JTokenPtr& JSlot::MadeToken(const JName& name) const {
    // Static, so the returned reference outlives the call.
    static const JTokenPtr NONE;
    if (_kind == Kind::Empty) {
        return NONE;
    }
    // The token takes the place of the value it is made from.
    new (&_storage.token) JTokenPtr(MakeToken(_kind, _storage.payload));
    // Set only once the pointer exists: if making the token throws, the entry still holds its
    // inline value.
    _kind = Kind::Token;
    _storage.token->SetName(name);
    return _storage.token;
}

JTokenPtr JSlot::MakeToken(Kind kind, Payload payload) {
    // Lists mostly mix whole numbers and fractions in some pattern, which the
    // processor learns for plain branches much better than for one jump
    // through a table: the two common kinds are tested first, on their own.
    if (kind == Kind::Int) {
        return NewToken<JInt>(payload.whole);
    }
    if (kind == Kind::Float) {
        return NewToken<JFloat>(payload.single);
    }
    switch (kind) {
        case Kind::Bool:
            return NewToken<JBool>(payload.boolean);
        case Kind::Long:
            return NewToken<JLong>(payload.longWhole);
        case Kind::Double:
            return NewToken<JDouble>(payload.real);
        // Only Null gets here, as MadeToken turns Empty away.
        default:
            return NewToken<JNull>();
    }
}

JSlot JSlot::Copy() const {
    if (_kind == Kind::Token) {
        return JSlot(_storage.token->Copy());
    }
    // Kind and payload go together, so an empty entry copies as empty.
    return JSlot(_kind, _storage.payload);
}

void JSlot::Write(JsonWriter& writer) const {
    const Payload& payload = _storage.payload;
    switch (_kind) {
        case Kind::Token:
            _storage.token->Write(writer);
            return;
        case Kind::Bool:
            writer.Write(payload.boolean);
            return;
        case Kind::Int:
            writer.Write(payload.whole);
            return;
        case Kind::Long:
            writer.Write(payload.longWhole);
            return;
        case Kind::Float:
            writer.Write(payload.single);
            return;
        case Kind::Double:
            writer.Write(payload.real);
            return;
        // Null, and an empty entry too, is written as null.
        default:
            writer.Write(static_cast<const char*>(nullptr));
            return;
    }
}

JTokenPtr JSlot::TakeToken() {
    JTokenPtr token;
    if (_kind == Kind::Token) {
        // The move leaves a null pointer but the kind still says Token, so Clear then destroys
        // that pointer and marks the entry empty. An inline value is dropped.
        token = std::move(_storage.token);
    }
    Clear();
    return token;
}

}  // namespace tabby
