#pragma once

#include <cstddef>
#include <utility>

namespace tabby {

class JDocument;

// A reference to a parsed document that keeps it alive. Every collection made
// from a document holds one; the count is not locked, since a document belongs
// to one thread at a time like its tokens, and the two atomic updates of a
// shared pointer for every collection made and freed cost a read of a whole
// tree several percent.
class JDocumentRef {
public:
    JDocumentRef() = default;
    // Takes over the one user a new document starts with.
    explicit JDocumentRef(JDocument* document);
    JDocumentRef(const JDocumentRef& other) noexcept
        : _document(other._document), _users(other._users) {
        if (_users != nullptr) {
            ++*_users;
        }
    }
    JDocumentRef(JDocumentRef&& other) noexcept
        : _document(std::exchange(other._document, nullptr)),
          _users(std::exchange(other._users, nullptr)) {}
    JDocumentRef& operator=(JDocumentRef other) noexcept {
        std::swap(_document, other._document);
        std::swap(_users, other._users);
        return *this;
    }
    ~JDocumentRef() {
        if (_users != nullptr && --*_users == 0) {
            Destroy(_document);
        }
    }

    JDocument* get() const { return _document; }
    JDocument& operator*() const { return *_document; }
    JDocument* operator->() const { return _document; }
    bool operator==(std::nullptr_t) const { return _document == nullptr; }

private:
    static void Destroy(JDocument* document);

    JDocument* _document = nullptr;
    // The document's count of references, at hand without its definition.
    size_t* _users = nullptr;
};

}  // namespace tabby
