/*
 * Stores the elements of a JSON array as JSlots in one vector. Names that parse as whole numbers
 * are passed on to the index overloads, which check the range before touching the list.
 * Destruction works with the release counter in JCollection, so that deeply nested data does not
 * exhaust the call stack.
 */
#include "json/JArray.h"

#include <algorithm>
#include <stdexcept>

#include "json/JIndexOutOfRangeException.h"
#include "json/JObject.h"
#include "json/JsonCulture.h"

namespace tabby {

JArray::JArray(const std::vector<JVariant>& values) : JArray() {
    AddRange(values);
}

JArray::~JArray() {
    // At the nesting limit the child tokens are moved to a queue instead of being released here,
    // and the outermost release empties it. LeaveRelease is skipped on this path because
    // EnterRelease did not count this level.
    if (!EnterRelease()) {
        for (JSlot& element : _list) {
            if (JTokenPtr token = element.TakeToken()) {
                Defer(std::move(token));
            }
        }
        return;
    }
    ReleaseAll(_list, [](JSlot& element) -> JSlot& { return element; });
    LeaveRelease();
}

std::shared_ptr<JArray> JArray::Parse(std::string_view text) {
    return std::dynamic_pointer_cast<JArray>(JToken::Parse(text));
}

std::shared_ptr<JArray> JArray::OptParse(std::string_view text) {
    return OptParse(text, std::make_shared<JArray>());
}

std::shared_ptr<JArray> JArray::OptParse(std::string_view text, std::shared_ptr<JArray> def) {
    // With nullptr as the fallback, a failed parse and a root of another kind both end as null
    // here, so one test covers them.
    auto root = std::dynamic_pointer_cast<JArray>(JToken::OptParse(text, nullptr));
    return root != nullptr ? root : def;
}

// `count` is the exclusive upper bound. Insert passes Count() + 1, so with 3 elements index 3 is
// valid and appends, while the other callers stop at 2. The exception reports the real Count()
// either way.
void JArray::CheckIndex(long long index, int count) const {
    if (index < 0 || index >= count) {
        throw JIndexOutOfRangeException(index, Count(), Name());
    }
}

JTokenPtr JArray::At(std::string_view name) const {
    std::optional<int32_t> index = JsonCulture::Current().ParseInt32(name);
    if (!index) {
        return JToken::At(name);
    }
    return At(*index);
}

JTokenPtr JArray::At(int index) const {
    CheckIndex(index, Count());
    return _list[static_cast<size_t>(index)].Token();
}

void JArray::Set(std::string_view name, JTokenArg token) {
    std::optional<int32_t> index = JsonCulture::Current().ParseInt32(name);
    if (!index) {
        JToken::Set(name, std::move(token));
        return;
    }
    Set(*index, std::move(token));
}

void JArray::Set(int index, JTokenArg token) {
    CheckIndex(index, Count());
    _list[static_cast<size_t>(index)] = JSlot(std::move(token).Take());
}

JTokenPtr JArray::Copy() const {
    return CopyTree();
}

// Works index by index and never shortens this array: merging [1] into [7, 8] gives [1, 8], and
// merging [7, 8] into [1] gives [7, 8].
JArray& JArray::Merge(const JArray& other) {
    if (&other == this) {
        return *this;
    }
    for (size_t i = 0; i < other._list.size(); ++i) {
        const JSlot& incoming = other._list[i];
        if (i >= _list.size()) {
            _list.push_back(incoming.Copy());
            continue;
        }
        // False means the two are not both objects or both arrays, and nothing was merged.
        if (!MergeInto(_list[i].Held(), incoming.Held())) {
            _list[i] = incoming.Copy();
        }
    }
    return *this;
}

std::vector<JTokenPtr> JArray::Children() const {
    return std::vector<JTokenPtr>(begin(), end());
}

JTokenPtr JArray::First() const {
    return _list.empty() ? nullptr : _list.front().Token();
}

JTokenPtr JArray::Last() const {
    return _list.empty() ? nullptr : _list.back().Token();
}

void JArray::Add(JTokenArg token) {
    _list.emplace_back(std::move(token).Take());
}

void JArray::AddRange(const std::vector<JVariant>& values) {
    _list.reserve(_list.size() + values.size());
    for (const JVariant& value : values) {
        _list.emplace_back(Create(value));
    }
}

void JArray::Insert(int index, JTokenArg token) {
    CheckIndex(index, Count() + 1);
    _list.insert(_list.begin() + index, JSlot(std::move(token).Take()));
}

bool JArray::Remove(const JTokenPtr& token) {
    int index = IndexOf(token);
    if (index < 0) {
        return false;
    }
    RemoveAt(index);
    return true;
}

void JArray::RemoveAt(int index) {
    CheckIndex(index, Count());
    _list.erase(_list.begin() + index);
}

// Compares with AreEqual rather than by pointer; among duplicates the first one wins, which also
// decides what Remove takes out.
int JArray::IndexOf(const JTokenPtr& token) const {
    for (size_t i = 0; i < _list.size(); ++i) {
        if (AreEqual(_list[i].Token(), token)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void JArray::CopyTo(std::span<JTokenPtr> array, size_t start) const {
    // `start` is tested first because the unsigned subtraction would wrap round for a start past
    // the end. With 3 elements and a span of 5, start 2 fits and start 3 throws before anything is
    // copied.
    if (start > array.size() || array.size() - start < _list.size()) {
        throw std::out_of_range("The elements do not fit into the array.");
    }
    std::copy(begin(), end(), array.begin() + static_cast<std::ptrdiff_t>(start));
}

std::shared_ptr<JArray> JArray::AsArray() const {
    // The result shares ownership of this same array, not a copy. The array must already be owned
    // by a shared_ptr, or shared_from_this throws.
    return std::static_pointer_cast<JArray>(
        std::const_pointer_cast<JCollection>(shared_from_this()));
}

}  // namespace tabby
