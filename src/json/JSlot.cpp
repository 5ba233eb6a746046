/*
 * Entries start as a token or a place in the document; a place turns into a token on the first
 * request, while copying and writing read it straight from the document.
 */
#include "json/JSlot.h"

#include "json/JDocument.h"

namespace tabby {

// The kind is read before the move empties `token`; a null pointer skips KindOf, which would
// dereference it.
JSlot::JSlot(JTokenPtr token) : _kind(token != nullptr ? KindOf(token) : Kind::Token) {
    new (&_storage.token) JTokenPtr(std::move(token));
}

JSlot JSlot::Placed(size_t at) {
    JSlot slot;
    slot.HoldPlace(at);
    return slot;
}

const JTokenPtr& JSlot::MadeToken(const JName& name, const JDocumentRef& document) const {
    static const JTokenPtr NONE;
    if (_kind == Kind::Empty) {
        return NONE;
    }
    // The token takes the place of the value it is made from.
    new (&_storage.token)
        JTokenPtr(JDocument::MakeToken(document, static_cast<size_t>(_storage.at)));
    // Set only once the pointer exists, since Clear and moves destroy a token by kind.
    _kind = KindOf(_storage.token);
    _storage.token->SetName(name);
    return _storage.token;
}

JSlot JSlot::Copy(const JDocument* document) const {
    if (HoldsToken()) {
        return JSlot(_storage.token->Copy());
    }
    if (_kind == Kind::Placed) {
        return JSlot(document->CopyToken(static_cast<size_t>(_storage.at)));
    }
    return JSlot();
}

void JSlot::Write(JsonWriter& writer, const JDocument* document) const {
    if (HoldsToken()) {
        _storage.token->Write(writer);
    } else if (_kind == Kind::Placed) {
        document->Write(static_cast<size_t>(_storage.at), writer);
    }
}

JTokenPtr JSlot::TakeToken() {
    JTokenPtr token;
    if (HoldsToken()) {
        token = std::move(_storage.token);
    }
    // Also drops a place, so a placed entry gives null and ends up empty.
    Clear();
    return token;
}

}  // namespace tabby
