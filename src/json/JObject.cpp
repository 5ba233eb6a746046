/*
 * Keeps an object's members in a vector of positions, read from the document's tape when first
 * needed. Methods that need the members call EnsureOpen, and Open or OpenRepeating then fills
 * them; Count can answer from the tape alone. Find scans small objects and uses the hash table in
 * _index for larger ones. Removal leaves a hole listed in _free for Store to fill, so positions
 * stay valid for the index, and walks over the members have to skip empty slots.
 */
#include "json/JObject.h"

#include <bit>
#include <functional>

#include "json/JArray.h"
#include "json/JDocument.h"
#include "json/JNone.h"

namespace tabby {

namespace {

// Up to this many members a lookup compares names one by one.
constexpr int LINEAR_LOOKUP_LIMIT = 16;

size_t HashName(std::string_view name) {
    return std::hash<std::string_view>()(name);
}

}  // namespace

JObject::JObject(JDocumentRef document, size_t at)
    : JCollection(JType::Object, std::move(document), at),
      _members(JArenaAllocator<Member>(_document->Tokens())) {}

JObject::~JObject() {
    Release();
}

void JObject::Open() {
    JDocument& document = *_document;
    size_t stop = document.End(_at);
    _members.reserve(document.CountAt(_at));
    // Only a marked object can repeat a key.
    if (document.Marked(_at)) {
        OpenRepeating();
        return;
    }
    for (size_t at = JDocument::First(_at); at < stop;) {
        // The increment steps from the key to its value, and FillEntry then moves `at` on to the
        // next key.
        const JName& key = document.KeyName(document.KeyAt(at++));
        Member& member = _members.emplace_back(key);
        document.FillEntry(at, key, member.slot);
    }
    _count = static_cast<int>(_members.size());
    // The table is built once, after all members are in, instead of growing with each of them.
    if (_count > LINEAR_LOOKUP_LIMIT) {
        Reindex();
    }
    _opened = true;
}

void JObject::OpenRepeating() {
    JDocument& document = *_document;
    size_t stop = document.End(_at);
    // A value under a repeated key mostly gives way to a later one: the
    // members are stored as places first, and only the values that stay get
    // their tokens.
    for (size_t at = JDocument::First(_at); at < stop;) {
        const JName& key = document.KeyName(document.KeyAt(at++));
        // For {"a":1,"b":2,"a":3} the values are at 3, 5 and 7. The second "a" replaces place 3
        // with 7 in the first member, so the order stays a, b and no token is made for 1.
        StoreParsed(Member{key, JSlot::Placed(at)});
        at = document.End(at);
    }
    for (Member& member : _members) {
        size_t at = member.slot.PlacedAt();
        document.FillEntry(at, member.key, member.slot);
    }
    _opened = true;
}

int JObject::Count() const {
    return Viewing() ? static_cast<int>(_document->CountAt(_at)) : _count;
}

void JObject::Reserve(size_t count) {
    EnsureOpen();
    _members.reserve(count);
}

std::shared_ptr<JObject> JObject::Parse(std::string_view text) {
    // The cast gives null when the root is valid JSON of another kind, such as an array.
    return std::dynamic_pointer_cast<JObject>(JToken::Parse(text));
}

std::shared_ptr<JObject> JObject::OptParse(std::string_view text) {
    return OptParse(text, std::make_shared<JObject>());
}

std::shared_ptr<JObject> JObject::OptParse(std::string_view text, std::shared_ptr<JObject> def) {
    auto root = std::dynamic_pointer_cast<JObject>(JToken::OptParse(text, nullptr));
    return root != nullptr ? root : def;
}

uint32_t JObject::Find(std::string_view name) const {
    if (_index.empty()) {
        for (size_t i = 0; i < _members.size(); ++i) {
            if (!_members[i].slot.IsEmpty() && _members[i].key.Text() == name) {
                return static_cast<uint32_t>(i);
            }
        }
        return NOT_FOUND;
    }
    size_t mask = _index.size() - 1;
    // Zero marks a free cell, so positions are stored plus one. The search wraps around at the end
    // and stops at a free cell, which exists because Index keeps the table at most half full.
    for (size_t slot = HashName(name) & mask; _index[slot] != 0; slot = (slot + 1) & mask) {
        uint32_t position = _index[slot] - 1;
        const Member& member = _members[position];
        if (!member.slot.IsEmpty() && member.key.Text() == name) {
            return position;
        }
    }
    return NOT_FOUND;
}

void JObject::Index(uint32_t position) {
    if (_index.empty()) {
        if (_count > LINEAR_LOOKUP_LIMIT) {
            Reindex();
        }
        return;
    }
    // Entries of removed members stay until the next rebuild; lookups pass over them.
    if ((_indexed + 1) * 2 > _index.size()) {
        // The new member is already in _members, so the rebuild enters it too and nothing is left
        // to add.
        Reindex();
        return;
    }
    size_t mask = _index.size() - 1;
    size_t slot = HashName(_members[position].key.Text()) & mask;
    while (_index[slot] != 0) {
        slot = (slot + 1) & mask;
    }
    _index[slot] = position + 1;
    ++_indexed;
}

void JObject::Reindex() {
    // Four cells per member, rounded up to a power of two so that a mask can replace the
    // remainder: 17 members get 128 cells, which hold 64 entries before the next rebuild.
    size_t capacity = std::bit_ceil(static_cast<size_t>(_count) * 4);
    _index.assign(capacity, 0);
    _indexed = 0;
    size_t mask = capacity - 1;
    for (size_t position = 0; position < _members.size(); ++position) {
        if (_members[position].slot.IsEmpty()) {
            continue;
        }
        size_t slot = HashName(_members[position].key.Text()) & mask;
        while (_index[slot] != 0) {
            slot = (slot + 1) & mask;
        }
        _index[slot] = static_cast<uint32_t>(position + 1);
        ++_indexed;
    }
}

JTokenPtr JObject::At(std::string_view name) const {
    EnsureOpen();
    uint32_t position = Find(name);
    if (position == NOT_FOUND) {
        // A missing member gives a JNone carrying the requested name, not a null pointer.
        return std::make_shared<JNone>(std::string(name));
    }
    const Member& member = _members[position];
    return member.slot.Token(member.key, _document);
}

JTokenPtr JObject::At(int index) const {
    return At(std::to_string(index));
}

void JObject::Set(std::string_view name, JTokenArg token) {
    Store(JName(name), JSlot(std::move(token).Take()));
}

void JObject::Store(JName name, JSlot slot) {
    EnsureOpen();
    // Only a slot that holds a token can be named now; one with a place on the tape gets its name
    // when At makes the token.
    if (JToken* token = slot.Held()) {
        token->SetName(name);
    }
    uint32_t position = Find(name.Text());
    if (position != NOT_FOUND) {
        // Replacing a value keeps the member's position and so its order, and the index needs no
        // change.
        _members[position].slot = std::move(slot);
        return;
    }
    if (!_free.empty()) {
        // A new member takes the hole left last, not the end: after removing b from a, b, c,
        // adding d gives a, d, c.
        position = _free.back();
        _free.pop_back();
        _members[position] = Member{std::move(name), std::move(slot)};
    } else {
        position = static_cast<uint32_t>(_members.size());
        _members.push_back(Member{std::move(name), std::move(slot)});
    }
    ++_count;
    Index(position);
}

// Does without EnsureOpen, as it runs while the object is being opened and _opened is still false.
// It also needs no free list, since nothing has been removed yet.
void JObject::StoreParsed(Member member) {
    uint32_t position = Find(member.key.Text());
    if (position != NOT_FOUND) {
        _members[position].slot = std::move(member.slot);
        return;
    }
    position = static_cast<uint32_t>(_members.size());
    _members.push_back(std::move(member));
    ++_count;
    Index(position);
}

void JObject::Set(int index, JTokenArg token) {
    Set(std::to_string(index), std::move(token));
}

bool JObject::Remove(std::string_view name) {
    EnsureOpen();
    uint32_t position = Find(name);
    if (position == NOT_FOUND) {
        return false;
    }
    // The member is emptied rather than erased, because erasing would shift later members away
    // from the positions held in _index and _free.
    _members[position] = Member();
    _free.push_back(position);
    --_count;
    return true;
}

void JObject::Clear() {
    // Set even if the tape was never read: there is no need to open members just to drop them, and
    // a later EnsureOpen must not bring them back.
    _opened = true;
    _members.clear();
    _free.clear();
    _index.clear();
    _indexed = 0;
    _count = 0;
}

std::vector<std::string> JObject::Keys() const {
    EnsureOpen();
    std::vector<std::string> keys;
    keys.reserve(static_cast<size_t>(_count));
    for (const Member& member : _members) {
        if (!member.slot.IsEmpty()) {
            keys.push_back(member.key.Text());
        }
    }
    return keys;
}

std::vector<JTokenPtr> JObject::Children() const {
    return std::vector<JTokenPtr>(begin(), end());
}

JTokenPtr JObject::Copy() const {
    return CopyTree();
}

JObject& JObject::Merge(const JObject& other) {
    MergeTree(*this, other);
    return *this;
}

std::shared_ptr<JObject> JObject::ToJson() const {
    return AsObject();
}

std::shared_ptr<JObject> JObject::AsObject() const {
    // Returns this same object without const, not a copy, so changes made through the result show
    // here. The object must already be owned by a shared pointer, or shared_from_this throws.
    return std::static_pointer_cast<JObject>(
        std::const_pointer_cast<JCollection>(shared_from_this()));
}

}  // namespace tabby
