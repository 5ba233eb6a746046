/*
 * Holds the tree algorithms that objects and arrays share: path lookup, writing, deep copying,
 * merging and releasing. The tree walks keep their own stack on the heap in place of recursion,
 * and go through the slots directly so that values need no tokens made for them. Writing and
 * copying take a shortcut through the document for collections that are still views, while merging
 * opens both sides first. Code that holds a pointer or reference into one of these stacks must let
 * go of it before pushing, as growth moves the entries.
 */
#include "json/JCollection.h"

#include <functional>

#include "json/JArray.h"
#include "json/JDocument.h"
#include "json/JNone.h"
#include "json/JObject.h"
#include "json/JsonWriter.h"

namespace tabby {

namespace {

// Past the opening bracket every call fits where the tree makes it, so the
// writer need not check each one; it checks again once the tree is written.
class ValidationPause {
public:
    // The previous setting is restored by the destructor, so it also comes back when writing
    // throws.
    explicit ValidationPause(JsonWriter& writer) : _writer(writer), _validate(writer.Validate()) {
        _writer.SetValidate(false);
    }
    ValidationPause(const ValidationPause&) = delete;
    ValidationPause& operator=(const ValidationPause&) = delete;
    ~ValidationPause() { _writer.SetValidate(_validate); }

private:
    JsonWriter& _writer;
    bool _validate;
};

// Object or Array when the entry is a collection, else None.
JType CollectionKind(const JSlot& entry, const JDocument* document) {
    if (const JToken* token = entry.Held()) {
        return token->IsObject() || token->IsArray() ? token->Type() : JType::None;
    }
    // An entry still in the document is judged by its tag alone, which avoids making a token just
    // to learn its kind.
    if (entry.IsPlaced()) {
        switch (document->TagAt(entry.PlacedAt())) {
            case JDocument::Tag::Object:
                return JType::Object;
            case JDocument::Tag::Array:
                return JType::Array;
            default:
                break;
        }
    }
    return JType::None;
}

}  // namespace

// `_opened` stays false, so a non-null document makes the new collection a view until EnsureOpen()
// runs.
JCollection::JCollection(JType type, JDocumentRef document, size_t at)
    : JToken(type), _document(std::move(document)), _at(at) {}

// Walks one segment per round. "items.0.name" asks this collection for "items", the result for "0"
// and that one for "name". Reaching a value while segments remain gives a JNone named after the
// first segment that could not be looked up. An empty path is one empty segment, not this
// collection itself.
JTokenPtr JCollection::Get(std::string_view path) const {
    JTokenPtr current = std::const_pointer_cast<JCollection>(shared_from_this());
    size_t start = 0;
    while (true) {
        size_t dot = path.find('.', start);
        // Without a further dot, `dot` is npos and the huge length is cut to the rest of the path
        // by substr.
        std::string_view segment = path.substr(start, dot - start);
        if (!current->IsObject() && !current->IsArray()) {
            return std::make_shared<JNone>(std::string(segment));
        }
        current = current->At(segment);
        if (dot == std::string_view::npos) {
            return current;
        }
        start = dot + 1;
    }
}

std::shared_ptr<JCollection> JCollection::AsCollection() const {
    return std::const_pointer_cast<JCollection>(shared_from_this());
}

// Hashes the address to agree with Equals, which compares identity: two trees with the same
// content are different keys.
size_t JCollection::GetHashCode() const {
    return std::hash<const void*>()(this);
}

std::string JCollection::ToString() const {
    // Most texts the game prints are small messages: room for one saves the
    // buffer growing step by step from nothing.
    constexpr size_t SMALL_TEXT = 256;
    std::string text;
    text.reserve(SMALL_TEXT);
    JsonWriter writer(text);
    Write(writer);
    return text;
}

// Opening here lets Next() read the lists without checking for a view.
JCollection::Cursor::Cursor(const JCollection& collection) : _collection(&collection) {
    collection.EnsureOpen();
}

// Inline: it runs once per entry of every tree written or copied.
inline const JSlot* JCollection::Cursor::Next(const std::string*& name) {
    // The returned slot and name point into the collection's own list, so they hold only until
    // that list changes.
    if (_collection->IsArray()) {
        const auto& list = static_cast<const JArray*>(_collection)->_list;
        name = nullptr;
        return _next < list.size() ? &list[_next++] : nullptr;
    }
    const auto& members = static_cast<const JObject*>(_collection)->_members;
    while (_next < members.size()) {
        const JObject::Member& member = members[_next++];
        if (!member.slot.IsEmpty()) {
            name = &member.Name();
            return &member.slot;
        }
    }
    return nullptr;
}

void JCollection::Write(JsonWriter& writer) const {
    if (Viewing()) {
        if (IsObject()) {
            writer.WriteObjectStart();
        } else {
            writer.WriteArrayStart();
        }
        // The pause starts after the opening bracket, so the writer still checks that a collection
        // may stand at this place.
        ValidationPause pause(writer);
        _document->WriteRest(_at, writer);
        return;
    }
    constexpr size_t USUAL_DEPTH = 16;
    std::vector<Cursor> stack;
    stack.reserve(USUAL_DEPTH);
    auto open = [&](const JCollection& collection) {
        if (collection.IsObject()) {
            writer.WriteObjectStart();
        } else {
            writer.WriteArrayStart();
        }
        stack.emplace_back(collection);
    };

    open(*this);
    ValidationPause pause(writer);
    while (!stack.empty()) {
        const std::string* name = nullptr;
        const JSlot* entry = stack.back().Next(name);
        // This refers to the collection and not to the cursor, so it outlasts the pop below and
        // any growth of the stack.
        const JCollection& collection = stack.back().Collection();
        if (entry == nullptr) {
            if (collection.IsObject()) {
                writer.WriteObjectEnd();
            } else {
                writer.WriteArrayEnd();
            }
            stack.pop_back();
            continue;
        }
        if (name != nullptr) {
            writer.WritePropertyName(*name);
        }
        JToken* token = entry->Held();
        // Plain values and entries still in the document write themselves. A collection left in
        // the document is written from there, without becoming a token.
        if (token == nullptr || (!token->IsObject() && !token->IsArray())) {
            entry->Write(writer, collection._document.get());
            continue;
        }
        const auto& child = static_cast<const JCollection&>(*token);
        // A child that is still a view is written whole from its document and gets no stack level;
        // only opened children are stepped through.
        if (child.Viewing()) {
            child._document->Write(child._at, writer);
        } else {
            open(child);
        }
    }
}

// Builds the copy from the top down: a child's empty copy is stored in its parent first and filled
// in later rounds. The raw target pointers stay valid because the parent's slot, or `root` for the
// topmost, owns the copy.
JTokenPtr JCollection::CopyTree() const {
    if (Viewing()) {
        return _document->CopyToken(_at);
    }
    // Each collection being copied, beside its copy.
    std::vector<std::pair<Cursor, JCollection*>> stack;
    auto open = [&](const JCollection& collection) -> JTokenPtr {
        JTokenPtr copy;
        if (collection.IsObject()) {
            copy = std::make_shared<JObject>();
        } else {
            copy = std::make_shared<JArray>();
        }
        stack.emplace_back(Cursor(collection), static_cast<JCollection*>(copy.get()));
        return copy;
    };

    JTokenPtr root = open(*this);
    while (!stack.empty()) {
        const std::string* name = nullptr;
        const JSlot* entry = stack.back().first.Next(name);
        if (entry == nullptr) {
            stack.pop_back();
            continue;
        }
        // Both are read before `open` below can grow the stack and move the pair they come from.
        const JDocument* document = stack.back().first.Collection()._document.get();
        JCollection* target = stack.back().second;
        JToken* token = entry->Held();
        auto* child = token != nullptr && (token->IsObject() || token->IsArray())
                          ? static_cast<const JCollection*>(token)
                          : nullptr;
        // The nested CopyTree() call does not recurse further, as a view returns straight from its
        // document.
        JSlot copy = child == nullptr   ? entry->Copy(document)
                     : child->Viewing() ? JSlot(child->CopyTree())
                                        : JSlot(open(*child));
        if (name != nullptr) {
            static_cast<JObject*>(target)->Store(JName(*name), std::move(copy));
        } else {
            // The copy was made without a document, so it is no view and its list can be appended
            // to without opening.
            static_cast<JArray*>(target)->_list.push_back(std::move(copy));
        }
    }
    return root;
}

// Goes down where both sides hold the same kind of collection and otherwise overwrites with a
// copy. Merging {"a":{"y":3},"b":[4]} into {"a":{"x":1},"b":2} gives {"a":{"x":1,"y":3},"b":[4]}.
// Arrays go by index, so [5] into [1,2] gives [5,2]; target entries with no counterpart stay.
void JCollection::MergeTree(JCollection& target, const JCollection& source) {
    // A merge in progress at one level: the pair, held while it is merged, and
    // the next entry of the source to merge.
    struct Level {
        JTokenPtr heldTarget;
        JTokenPtr heldSource;
        size_t next = 0;
    };
    std::vector<Level> levels;
    auto enter = [&](JTokenPtr into, JTokenPtr from) {
        // A collection merged into itself would not change, and skipping it keeps the loop from
        // storing into the list it is reading.
        if (into != from) {
            levels.push_back({std::move(into), std::move(from)});
        }
    };
    enter(std::const_pointer_cast<JCollection>(target.shared_from_this()),
          std::const_pointer_cast<JCollection>(source.shared_from_this()));
    while (!levels.empty()) {
        // `enter` may move the levels, so `next` is advanced before it is called and `level` is
        // not used afterwards.
        Level& level = levels.back();
        auto& into = static_cast<JCollection&>(*level.heldTarget);
        const auto& from = static_cast<const JCollection&>(*level.heldSource);
        into.EnsureOpen();
        from.EnsureOpen();
        const JDocument* fromDocument = from._document.get();
        if (into.IsObject()) {
            auto& object = static_cast<JObject&>(into);
            const auto& members = static_cast<const JObject&>(from)._members;
            if (level.next >= members.size()) {
                levels.pop_back();
                continue;
            }
            const JObject::Member& incoming = members[level.next++];
            if (incoming.slot.IsEmpty()) {
                continue;
            }
            const std::string& name = incoming.Name();
            uint32_t position = object.Find(name);
            JType kind = CollectionKind(incoming.slot, fromDocument);
            if (position != JObject::NOT_FOUND && kind != JType::None &&
                CollectionKind(object._members[position].slot, object._document.get()) == kind) {
                const JObject::Member& existing = object._members[position];
                // Asking the slots for their tokens turns document entries into live collections,
                // so what is merged in the next rounds lands in the target's own tree.
                enter(existing.slot.Token(existing.key, object._document),
                      incoming.slot.Token(incoming.key, from._document));
                continue;
            }
            // Stores a copy, so the target does not share the entry with the source.
            object.Store(JName(name), incoming.slot.Copy(fromDocument));
            continue;
        }
        auto& array = static_cast<JArray&>(into);
        const auto& elements = static_cast<const JArray&>(from)._list;
        if (level.next >= elements.size()) {
            levels.pop_back();
            continue;
        }
        size_t i = level.next++;
        const JSlot& incoming = elements[i];
        // Indexes rise by one and each missing element is appended at once, so here `i` equals the
        // list's size and no gap can arise.
        if (i >= array._list.size()) {
            array._list.push_back(incoming.Copy(fromDocument));
            continue;
        }
        JType kind = CollectionKind(incoming, fromDocument);
        if (kind != JType::None && CollectionKind(array._list[i], array._document.get()) == kind) {
            enter(array._list[i].Token({}, array._document), incoming.Token({}, from._document));
            continue;
        }
        array._list[i] = incoming.Copy(fromDocument);
    }
}

namespace {

// Moves out the collections among the entries that no one else holds.
template <class List, class SlotOf>
void TakeAlone(List& entries, SlotOf slotOf, std::vector<JTokenPtr>& taken) {
    for (auto& entry : entries) {
        JSlot& slot = slotOf(entry);
        // A collection with another owner stays in its slot: dropping this reference will not
        // destroy it, so it adds no depth.
        if (slot.HoldsCollection() && slot.HeldAlone()) {
            taken.push_back(slot.TakeToken());
        }
    }
}

}  // namespace

// Flattens the release: collections held by no one else move to `taken`, and each gives up its own
// children before it dies. The lists are read without opening, since a view has no entries in them
// to release.
void JCollection::ReleaseDeep() {
    std::vector<JTokenPtr> taken;
    auto takeFrom = [&taken](JCollection& collection) {
        if (collection.IsObject()) {
            TakeAlone(
                static_cast<JObject&>(collection)._members,
                [](JObject::Member& member) -> JSlot& { return member.slot; }, taken);
        } else {
            TakeAlone(
                static_cast<JArray&>(collection)._list, [](JSlot& slot) -> JSlot& { return slot; },
                taken);
        }
    };
    takeFrom(*this);
    while (!taken.empty()) {
        // Moved out before its children are taken, because adding those to `taken` may reallocate
        // it.
        JTokenPtr last = std::move(taken.back());
        taken.pop_back();
        // Released at the end of this round, with no collection of its own
        // left to release inside its destructor.
        takeFrom(static_cast<JCollection&>(*last));
    }
}

// The root must not have been opened yet: Open() is called without a check, and for an array it
// appends to whatever the list already holds.
void JCollection::OpenMarked(JCollection& root) {
    std::vector<JCollection*> pending{&root};
    auto openIfMarked = [&](const JSlot& slot, const JName& name, const JCollection& parent) {
        // The placed test comes first, as the document can be asked only about entries that still
        // have a place in it.
        if (slot.IsPlaced() && parent._document->IsCollection(slot.PlacedAt()) &&
            parent._document->Marked(slot.PlacedAt())) {
            // The slot keeps the token it makes, so the raw pointer stays good while it waits in
            // `pending`.
            pending.push_back(static_cast<JCollection*>(slot.Token(name, parent._document).get()));
        }
    };
    while (!pending.empty()) {
        JCollection* collection = pending.back();
        pending.pop_back();
        collection->Open();
        if (collection->IsObject()) {
            for (const JObject::Member& member : static_cast<JObject*>(collection)->_members) {
                openIfMarked(member.slot, member.key, *collection);
            }
        } else {
            for (const JSlot& element : static_cast<JArray*>(collection)->_list) {
                openIfMarked(element, {}, *collection);
            }
        }
    }
}

}  // namespace tabby
