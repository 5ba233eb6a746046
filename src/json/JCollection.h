#pragma once

#include <vector>

#include "json/JSlot.h"
#include "json/JToken.h"

namespace tabby {

// An object or an array: a token with child tokens. Only collections hand out
// shared pointers to themselves; values do without the weak self-reference,
// which costs every token of a parsed tree atomic counter updates.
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
    using JToken::JToken;

    // The deep copy of Copy(), made without recursion.
    JTokenPtr CopyTree() const;
    // Merges `incoming` into `existing` when both are objects or both arrays;
    // false when they are not.
    static bool MergeInto(JToken* existing, const JToken* incoming);

    // Destructors release their children through these, so that destroying a
    // deep tree cannot exhaust the stack: past a nesting depth, children are
    // handed to the outermost destructor, which releases them in turn.
    //   if (!EnterRelease()) { Defer each child; return; }  release; LeaveRelease();
    static bool EnterRelease();
    static void Defer(JTokenPtr child);
    static void LeaveRelease();
    // Destroys the entries, each once, the last first: the pool then hands the
    // blocks out again in the order this tree took them, so the next tree of
    // the same text is laid out as this one was. A release reads the token's
    // reference count, which a large tree seldom has in the cache, so each is
    // fetched a few entries ahead.
    template <class List, class SlotOf>
    static void ReleaseAll(List& entries, SlotOf slotOf) {
        constexpr size_t AHEAD = 8;
        while (!entries.empty()) {
            if (entries.size() > AHEAD) {
                slotOf(entries[entries.size() - 1 - AHEAD]).Prefetch();
            }
            entries.pop_back();
        }
    }

private:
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
