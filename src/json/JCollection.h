#pragma once

#include <memory>
#include <vector>

#include "json/JDocumentRef.h"
#include "json/JSlot.h"
#include "json/JToken.h"

namespace tabby {

class JDocument;

// An object or an array: a token with child tokens. Only collections hand out
// shared pointers to themselves; values do without the weak self-reference,
// which costs every token of a tree atomic counter updates.
//
// A parsed collection first only views its place in the parsed document: it
// can be counted, written and copied from there. Everything else opens it: its
// entries are taken into lists of its own, strings and collections among them
// still as their places in the document until their tokens are asked for.
class JCollection : public JToken, public std::enable_shared_from_this<JCollection> {
public:
    JTokenPtr Get(std::string_view path) const override;
    // The child tokens in order.
    virtual std::vector<JTokenPtr> Children() const = 0;

    std::shared_ptr<JCollection> AsCollection() const override;
    std::shared_ptr<JCollection> GetCollection() const override { return AsCollection(); }
    std::shared_ptr<JCollection> OptCollection(std::shared_ptr<JCollection>) const override {
        return AsCollection();
    }
    using JToken::OptCollection;

    bool Equals(const JToken& other) const override { return this == &other; }
    size_t GetHashCode() const override;
    // The compact JSON text.
    std::string ToString() const override;
    // Writes the whole tree without recursion, so deep trees cannot exhaust the stack.
    void Write(JsonWriter& writer) const override;

protected:
    explicit JCollection(JType type) : JToken(type) {}
    // A view of the collection at `at` in the document.
    JCollection(JType type, JDocumentRef document, size_t at);
    ~JCollection() override = default;

    // Whether the collection still only views its place in its document.
    bool Viewing() const { return _document != nullptr && !_opened; }
    // Opens a viewing collection. Reading opens it too, so this is const: the
    // lists are a cache of the document's entries until something changes them.
    void EnsureOpen() const {
        if (Viewing()) {
            const_cast<JCollection*>(this)->Open();
        }
    }
    // Takes the entries from the document into the lists.
    virtual void Open() = 0;

    // The deep copy of Copy(), made without recursion.
    JTokenPtr CopyTree() const;
    // Merges `source` into `target` (both objects or both arrays) without recursion.
    static void MergeTree(JCollection& target, const JCollection& source);
    // Called first by the destructors. Children release inside their parents'
    // destructors down to a few hundred levels; past that, the children that no
    // one else holds are taken out and released one after another instead of
    // inside one another, so that releasing a deep tree cannot exhaust the
    // stack. Only the freeing thread's count of levels is kept beyond the call.
    void Release() {
        if (!_releaseLevel.Enter()) {
            ReleaseDeep();
        }
    }

    JDocumentRef _document;
    size_t _at = 0;
    bool _opened = false;

private:
    // Counts the collection as one level of releases on this thread from
    // Release() until its entries have been released. Inline, as it runs for
    // every collection of a tree freed.
    class ReleaseLevel {
    public:
        ReleaseLevel() = default;
        ReleaseLevel(const ReleaseLevel&) = delete;
        ReleaseLevel& operator=(const ReleaseLevel&) = delete;
        ~ReleaseLevel() {
            if (_entered) {
                --nestedReleases;
            }
        }
        // Whether the levels below may release inside this one.
        bool Enter() {
            _entered = true;
            return ++nestedReleases <= MAX_NESTED_RELEASES;
        }

    private:
        // The collections being released inside one another on this thread. A
        // plain count, so that it is valid for as long as the thread runs, at exit too.
        static constexpr int MAX_NESTED_RELEASES = 256;
        static inline thread_local int nestedReleases = 0;
        bool _entered = false;
    };
    ReleaseLevel _releaseLevel;

private:
    friend class JTreeBuilder;

    // Release() past the depth where children release inside their parents.
    void ReleaseDeep();

    // Opens the collection and every marked collection in it (see JDocument):
    // those are never viewed.
    static void OpenMarked(JCollection& root);

    // Steps through a collection's entries in order, past an object's freed places.
    class Cursor {
    public:
        explicit Cursor(const JCollection& collection);
        const JCollection& Collection() const { return *_collection; }
        // The next entry, and the name it goes under in an object (null in an
        // array); null at the end.
        const JSlot* Next(const std::string*& name);

    private:
        const JCollection* _collection;
        size_t _next = 0;
    };
};

}  // namespace tabby
