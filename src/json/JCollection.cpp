/*
 * Implements what arrays and objects share: lookup by dotted path, writing, copying, merging and
 * releasing. Write and CopyTree walk the tree with their own stack of Cursors instead of
 * recursion, so deep nesting costs heap memory rather than call stack. A Cursor hands out one slot
 * at a time, with a name for an object's member and a null name for an array's element.
 * EnterRelease, Defer and LeaveRelease share a depth counter and a queue per thread, and the
 * destructors call them to limit how deep a release nests.
 */
#include "json/JCollection.h"

#include <functional>

#include "json/JArray.h"
#include "json/JNone.h"
#include "json/JObject.h"
#include "json/JsonWriter.h"
#include "json/TokenPool.h"

namespace tabby {

// Follows one segment at a time: "a.2.b" takes member a, then index 2 if that is an array, then
// member b. If a is a plain value, the result is a JNone named "2", the first segment that could
// not be looked up.
JTokenPtr JCollection::Get(std::string_view path) const {
    JTokenPtr current = std::const_pointer_cast<JCollection>(shared_from_this());
    size_t start = 0;
    while (true) {
        size_t dot = path.find('.', start);
        // For the last segment `dot` is npos, and the huge length makes substr take the rest.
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

size_t JCollection::GetHashCode() const {
    // Hashes the address, so editing the contents keeps the hash, and two collections with the
    // same contents normally hash differently.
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

JCollection::Cursor::Cursor(const JCollection& collection) : _collection(&collection) {}

// Inline: it runs once per entry of every tree written or copied.
inline const JSlot* JCollection::Cursor::Next(const std::string*& name) {
    if (_collection->IsArray()) {
        const auto& list = static_cast<const JArray*>(_collection)->_list;
        name = nullptr;
        return _next < list.size() ? &list[_next++] : nullptr;
    }
    const auto& members = static_cast<const JObject*>(_collection)->_members;
    while (_next < members.size()) {
        const JObject::Member& member = members[_next++];
        // An empty slot counts as no member, so it is neither written nor copied.
        if (!member.slot.IsEmpty()) {
            name = &member.Name();
            return &member.slot;
        }
    }
    return nullptr;
}

void JCollection::Write(JsonWriter& writer) const {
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
    // Past the opening bracket every call fits where the tree makes it, so the
    // writer need not check each one; it checks again once the tree is written.
    struct ValidationPause {
        JsonWriter& writer;
        bool validate = writer.Validate();
        explicit ValidationPause(JsonWriter& paused) : writer(paused) { writer.SetValidate(false); }
        // As a destructor this restores the writer's setting even when writing throws.
        ~ValidationPause() { writer.SetValidate(validate); }
    } pause(writer);
    while (!stack.empty()) {
        const std::string* name = nullptr;
        const JSlot* entry = stack.back().Next(name);
        if (entry == nullptr) {
            if (stack.back().Collection().IsObject()) {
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
        if (token != nullptr && (token->IsObject() || token->IsArray())) {
            open(static_cast<const JCollection&>(*token));
        } else {
            entry->Write(writer);
        }
    }
}

namespace {

// How many releases may nest on one thread before children are queued in `deferred`.
constexpr int MAX_RELEASE_DEPTH = 256;
thread_local int releaseDepth = 0;
thread_local std::vector<JTokenPtr> deferred;

}  // namespace

JTokenPtr JCollection::CopyTree() const {
    // Each collection being copied, beside its copy.
    std::vector<std::pair<Cursor, JCollection*>> stack;
    auto open = [&](const JCollection& collection) -> JTokenPtr {
        JTokenPtr copy;
        if (collection.IsObject()) {
            copy = NewToken<JObject>();
        } else {
            copy = NewToken<JArray>();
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
        // Must be read before open() pushes a child, after which stack.back() is that child's
        // entry.
        JCollection* target = stack.back().second;
        JToken* token = entry->Held();
        // A nested collection goes into its parent while still empty and is filled in later rounds
        // through the raw pointer on the stack. The parent's slot keeps it alive, and moving the
        // slot does not move the collection itself.
        JSlot copy = token != nullptr && (token->IsObject() || token->IsArray())
                         ? JSlot(open(static_cast<const JCollection&>(*token)))
                         : entry->Copy();
        // A name means the source is an object, and open() made a copy of the same kind, so both
        // casts hold.
        if (name != nullptr) {
            static_cast<JObject*>(target)->Store(JName(*name), std::move(copy));
        } else {
            static_cast<JArray*>(target)->_list.push_back(std::move(copy));
        }
    }
    return root;
}

// Descends through Merge for two objects or two arrays. False means nothing was changed and the
// caller has to replace the entry itself.
bool JCollection::MergeInto(JToken* existing, const JToken* incoming) {
    if (existing == nullptr || incoming == nullptr) {
        return false;
    }
    if (existing->IsObject() && incoming->IsObject()) {
        static_cast<JObject*>(existing)->Merge(static_cast<const JObject&>(*incoming));
        return true;
    }
    if (existing->IsArray() && incoming->IsArray()) {
        static_cast<JArray*>(existing)->Merge(static_cast<const JArray&>(*incoming));
        return true;
    }
    return false;
}

// Each true result needs one matching LeaveRelease. After false the depth is unchanged, so the
// caller defers its children and must not call LeaveRelease.
bool JCollection::EnterRelease() {
    if (releaseDepth >= MAX_RELEASE_DEPTH) {
        return false;
    }
    ++releaseDepth;
    return true;
}

void JCollection::Defer(JTokenPtr child) {
    deferred.push_back(std::move(child));
}

void JCollection::LeaveRelease() {
    // Only the outermost release empties the queue, and it does so while the depth is still 1. A
    // collection destroyed in the loop therefore enters at depth 2: it may queue more children,
    // but it does not start a second loop inside this one.
    if (releaseDepth == 1) {
        while (!deferred.empty()) {
            // Moved out and popped before it is released, because its destructor may push to
            // `deferred` and reallocate it.
            JTokenPtr child = std::move(deferred.back());
            deferred.pop_back();
            child.reset();
        }
    }
    --releaseDepth;
}

}  // namespace tabby
