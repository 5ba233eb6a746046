#include "json/JDocumentRef.h"

#include "json/JDocument.h"

namespace tabby {

JDocumentRef::JDocumentRef(JDocument* document)
    : _document(document), _users(document != nullptr ? &document->_users : nullptr) {}

void JDocumentRef::Destroy(JDocument* document) {
    // The document lives in its arena, which its block keeps alive until the
    // document is gone.
    JTokenArena* tokens = document->Tokens();
    document->~JDocument();
    tokens->Release();
}

}  // namespace tabby
