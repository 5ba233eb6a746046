/*
 * Keeps the members in one vector in order, with a hash index beside it once there are more than
 * 16. Find turns a name into a position, and lookups, stores, removals and merges build on it. A
 * removal leaves a hole, known by its empty slot, which the next Store fills, so walks over a live
 * object must skip holes. Parsed members arrive all at once through TakeParsed, which expects a
 * new object.
 */
#include "json/JObject.h"

#include <bit>
#include <functional>

#include "json/JArray.h"
#include "json/JNone.h"

namespace tabby {

namespace {

// Up to this many members a lookup compares names one by one.
constexpr int LINEAR_LOOKUP_LIMIT = 16;

size_t HashName(std::string_view name) {
    return std::hash<std::string_view>()(name);
}

// Keys of one object mostly differ in length or first letter: those are told
// apart without a call to compare the rest.
bool SameKey(const std::string& a, const std::string& b) {
    return a.size() == b.size() && (a.empty() || (a[0] == b[0] && a == b));
}

}  // namespace

JObject::~JObject() {
    if (!EnterRelease()) {
        for (Member& member : _members) {
            // Inline values own nothing that nests, so only held tokens are deferred.
            if (JTokenPtr token = member.slot.TakeToken()) {
                Defer(std::move(token));
            }
        }
        // No LeaveRelease here: it pairs only with an EnterRelease that returned true.
        return;
    }
    ReleaseAll(_members, [](Member& member) -> JSlot& { return member.slot; });
    LeaveRelease();
}

std::shared_ptr<JObject> JObject::Parse(std::string_view text) {
    return std::dynamic_pointer_cast<JObject>(JToken::Parse(text));
}

std::shared_ptr<JObject> JObject::OptParse(std::string_view text) {
    return OptParse(text, std::make_shared<JObject>());
}

std::shared_ptr<JObject> JObject::OptParse(std::string_view text, std::shared_ptr<JObject> def) {
    // With null as the fallback, a failed parse and a root of another kind both end up as null,
    // and `def` covers both.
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
    // The index size is a power of two, so the mask wraps the probe around. At least half the
    // slots stay 0, which ends the loop for a missing name.
    size_t mask = _index.size() - 1;
    for (size_t slot = HashName(name) & mask; _index[slot] != 0; slot = (slot + 1) & mask) {
        uint32_t position = _index[slot] - 1;
        const Member& member = _members[position];
        // An entry may be stale, its place freed or reused under another name, so the key itself
        // decides.
        if (!member.slot.IsEmpty() && member.key.Text() == name) {
            return position;
        }
    }
    return NOT_FOUND;
}

void JObject::Index(uint32_t position) {
    if (_index.empty()) {
        // The 17th member builds the index. Reindex walks all members, so the one just stored is
        // covered and needs no insertion of its own.
        if (_count > LINEAR_LOOKUP_LIMIT) {
            Reindex();
        }
        return;
    }
    // Entries of removed members stay until the next rebuild; lookups pass over them.
    if ((_indexed + 1) * 2 > _index.size()) {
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
    // At most a quarter full after a rebuild: 17 members give 68, rounded up to 128 slots. The
    // 65th entry then exceeds half and causes the next rebuild. Callers have counted at least one
    // member, so the capacity is never 0.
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
    uint32_t position = Find(name);
    if (position == NOT_FOUND) {
        return std::make_shared<JNone>(std::string(name));
    }
    const Member& member = _members[position];
    // An inline value becomes a token here and stays one, so later calls return the same token.
    return member.slot.Token(member.key);
}

JTokenPtr JObject::At(int index) const {
    return At(std::to_string(index));
}

void JObject::Set(std::string_view name, JTokenArg token) {
    Store(JName(name), JSlot(std::move(token).Take()));
}

void JObject::Store(JName name, JSlot slot) {
    // Named before the name is moved into the member below; token and key then share one string.
    if (JToken* token = slot.Held()) {
        token->SetName(name);
    }
    uint32_t position = Find(name.Text());
    if (position != NOT_FOUND) {
        // The place and its key stay as they were, so neither the count nor the index changes.
        _members[position].slot = std::move(slot);
        return;
    }
    // With a, b, c and b removed, adding d gives a, d, c.
    if (!_free.empty()) {
        position = _free.back();
        _free.pop_back();
        _members[position] = Member{std::move(name), std::move(slot)};
    } else {
        position = static_cast<uint32_t>(_members.size());
        _members.push_back(Member{std::move(name), std::move(slot)});
    }
    // Counted before indexing, because Index and Reindex decide and size by the count.
    ++_count;
    Index(position);
}

bool JObject::TakeParsed(MemberList members, bool distinct) {
    // Keys seldom repeat: all members go in at once, and only a repeat takes the slow way.
    _members = std::move(members);
    _count = static_cast<int>(_members.size());
    if (_count > LINEAR_LOOKUP_LIMIT) {
        Reindex();
    }
    if (distinct || KeysDistinct()) {
        return true;
    }
    // The members go back in one by one, in order: a=1, b=2, a=3 ends as a=3, b=2.
    auto parsed = std::move(_members);
    Clear();
    for (Member& member : parsed) {
        StoreParsed(std::move(member));
    }
    return false;
}

bool JObject::KeysDistinct() const {
    if (_index.empty()) {
        // Without an index there are at most 16 members here, so at most 120 pairs.
        for (size_t i = 1; i < _members.size(); ++i) {
            for (size_t j = 0; j < i; ++j) {
                if (SameKey(_members[i].key.Text(), _members[j].key.Text())) {
                    return false;
                }
            }
        }
        return true;
    }
    // The index holds the positions in order, so a lookup finds a key's first place.
    for (size_t i = 0; i < _members.size(); ++i) {
        if (Find(_members[i].key.Text()) != i) {
            return false;
        }
    }
    return true;
}

void JObject::StoreParsed(Member member) {
    uint32_t position = Find(member.key.Text());
    if (position != NOT_FOUND) {
        _members[position].slot = std::move(member.slot);
        return;
    }
    // Appends without looking at the freed places: Clear has just emptied that list.
    position = static_cast<uint32_t>(_members.size());
    _members.push_back(std::move(member));
    ++_count;
    Index(position);
}

void JObject::Set(int index, JTokenArg token) {
    Set(std::to_string(index), std::move(token));
}

bool JObject::Remove(std::string_view name) {
    uint32_t position = Find(name);
    if (position == NOT_FOUND) {
        return false;
    }
    // Drops key and value but leaves the index entry. Setting that to 0 would cut the probe chain
    // and hide names stored behind it.
    _members[position] = Member();
    _free.push_back(position);
    --_count;
    return true;
}

void JObject::Clear() {
    _members.clear();
    _free.clear();
    _index.clear();
    _indexed = 0;
    _count = 0;
}

std::vector<std::string> JObject::Keys() const {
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
    // Merging into itself would change the vector while the loop walks it.
    if (&other == this) {
        return *this;
    }
    for (const Member& incoming : other._members) {
        if (incoming.slot.IsEmpty()) {
            continue;
        }
        const std::string& name = incoming.Name();
        uint32_t position = Find(name);
        // Null for a missing member and for an inline value alike; either way the incoming value
        // is stored as a copy.
        JToken* existing = position != NOT_FOUND ? _members[position].slot.Held() : nullptr;
        if (!MergeInto(existing, incoming.slot.Held())) {
            // A new JName, since names with their non-atomic counts must not be shared between two
            // trees.
            Store(JName(name), incoming.slot.Copy());
        }
    }
    return *this;
}

std::shared_ptr<JObject> JObject::ToJson() const {
    return AsObject();
}

std::shared_ptr<JObject> JObject::AsObject() const {
    // The object must already be owned by a shared_ptr, otherwise shared_from_this throws.
    return std::static_pointer_cast<JObject>(
        std::const_pointer_cast<JCollection>(shared_from_this()));
}

}  // namespace tabby
