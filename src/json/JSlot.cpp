#include "json/JSlot.h"

#include "json/JBool.h"
#include "json/JDocument.h"
#include "json/JNull.h"
#include "json/JNumber.h"
#include "json/JsonWriter.h"

namespace tabby {

JSlot::JSlot(JTokenPtr token) : _kind(token != nullptr ? KindOf(token) : Kind::Token) {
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

JSlot JSlot::Placed(size_t at) {
    return JSlot(Kind::Placed, Payload{.at = at});
}

const JTokenPtr& JSlot::MadeToken(const JName& name,
                                  const std::shared_ptr<JDocument>& document) const {
    static const JTokenPtr NONE;
    if (_kind == Kind::Empty) {
        return NONE;
    }
    JTokenPtr made = _kind == Kind::Placed
                         ? JDocument::MakeToken(document, static_cast<size_t>(_storage.payload.at))
                         : MakeToken(_kind, _storage.payload, document.get());
    // The token takes the place of the value it is made from.
    new (&_storage.token) JTokenPtr(std::move(made));
    _kind = KindOf(_storage.token);
    _storage.token->SetName(name);
    return _storage.token;
}

namespace {

// Tokens of a parsed tree go with its document's tokens.
template <class T, class... Args>
JTokenPtr New(JDocument* document, Args... args) {
    if (document != nullptr) {
        return document->New<T>(args...);
    }
    return std::make_shared<T>(args...);
}

}  // namespace

JTokenPtr JSlot::MakeToken(Kind kind, Payload payload, JDocument* document) {
    // Lists mostly mix whole numbers and fractions in some pattern, which the
    // processor learns for plain branches much better than for one jump
    // through a table: the two common kinds are tested first, on their own.
    if (kind == Kind::Int) {
        return New<JInt>(document, payload.whole);
    }
    if (kind == Kind::Float) {
        return New<JFloat>(document, payload.single);
    }
    switch (kind) {
        case Kind::Bool:
            return New<JBool>(document, payload.boolean);
        case Kind::Long:
            return New<JLong>(document, payload.longWhole);
        case Kind::Double:
            return New<JDouble>(document, payload.real);
        default:
            return New<JNull>(document);
    }
}

JSlot JSlot::Copy(const JDocument* document) const {
    if (HoldsToken()) {
        return JSlot(_storage.token->Copy());
    }
    if (_kind == Kind::Placed) {
        return JSlot(document->CopyToken(static_cast<size_t>(_storage.payload.at)));
    }
    return JSlot(_kind, _storage.payload);
}

void JSlot::Write(JsonWriter& writer, const JDocument* document) const {
    const Payload& payload = _storage.payload;
    switch (_kind) {
        case Kind::Token:
        case Kind::Collection:
            _storage.token->Write(writer);
            return;
        case Kind::Placed:
            document->Write(static_cast<size_t>(payload.at), writer);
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
        default:
            writer.Write(static_cast<const char*>(nullptr));
            return;
    }
}

JTokenPtr JSlot::TakeToken() {
    JTokenPtr token;
    if (HoldsToken()) {
        token = std::move(_storage.token);
    }
    Clear();
    return token;
}

}  // namespace tabby
