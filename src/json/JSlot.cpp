#include "json/JSlot.h"

#include <mutex>

#include "json/JBool.h"
#include "json/JNull.h"
#include "json/JNumber.h"
#include "json/JsonWriter.h"
#include "json/TokenPool.h"

namespace tabby {

namespace {

// Tokens are made rarely enough, and quickly enough, for one lock to serve all trees.
std::mutex& MakingTokens() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

JSlot::JSlot(JTokenPtr token) : _token(std::move(token)), _kind(Kind::Token) {}

JSlot JSlot::Null() {
    return JSlot(Kind::Null, Payload{});
}

JSlot::JSlot(bool value) : JSlot(Kind::Bool, Payload{.boolean = value}) {}

JSlot::JSlot(int32_t value) : JSlot(Kind::Int, Payload{.whole = value}) {}

JSlot::JSlot(int64_t value) : JSlot(Kind::Long, Payload{.longWhole = value}) {}

JSlot::JSlot(float value) : JSlot(Kind::Float, Payload{.single = value}) {}

JSlot::JSlot(double value) : JSlot(Kind::Double, Payload{.real = value}) {}

JType JSlot::Type() const {
    switch (_kind.load(std::memory_order_acquire)) {
        case Kind::Empty:
            return JType::None;
        case Kind::Token:
            return _token->Type();
        case Kind::Null:
            return JType::Null;
        case Kind::Bool:
            return JType::Bool;
        default:
            return JType::Number;
    }
}

const JTokenPtr& JSlot::Token(std::string_view name) const {
    Kind kind = _kind.load(std::memory_order_acquire);
    if (kind == Kind::Token || kind == Kind::Empty) {
        return _token;
    }
    std::lock_guard lock(MakingTokens());
    if (_kind.load(std::memory_order_relaxed) != Kind::Token) {
        JTokenPtr token = MakeToken();
        token->SetName(std::string(name));
        _token = std::move(token);
        _kind.store(Kind::Token, std::memory_order_release);
    }
    return _token;
}

JTokenPtr JSlot::MakeToken() const {
    switch (_kind.load(std::memory_order_relaxed)) {
        case Kind::Null:
            return NewToken<JNull>();
        case Kind::Bool:
            return NewToken<JBool>(_payload.boolean);
        case Kind::Int:
            return NewToken<JInt>(_payload.whole);
        case Kind::Long:
            return NewToken<JLong>(_payload.longWhole);
        case Kind::Float:
            return NewToken<JFloat>(_payload.single);
        case Kind::Double:
            return NewToken<JDouble>(_payload.real);
        default:
            return _token;
    }
}

JSlot JSlot::Copy() const {
    Kind kind = _kind.load(std::memory_order_acquire);
    if (kind == Kind::Token) {
        return JSlot(_token->Copy());
    }
    return JSlot(kind, _payload);
}

void JSlot::Write(JsonWriter& writer) const {
    switch (_kind.load(std::memory_order_acquire)) {
        case Kind::Token:
            _token->Write(writer);
            return;
        case Kind::Bool:
            writer.Write(_payload.boolean);
            return;
        case Kind::Int:
            writer.Write(_payload.whole);
            return;
        case Kind::Long:
            writer.Write(_payload.longWhole);
            return;
        case Kind::Float:
            writer.Write(_payload.single);
            return;
        case Kind::Double:
            writer.Write(_payload.real);
            return;
        default:
            writer.Write(static_cast<const char*>(nullptr));
            return;
    }
}

JTokenPtr JSlot::TakeToken() {
    _kind.store(Kind::Empty, std::memory_order_relaxed);
    return std::move(_token);
}

}  // namespace tabby
