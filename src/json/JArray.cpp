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
    if (!EnterRelease()) {
        for (JTokenPtr& element : _list) {
            Defer(std::move(element));
        }
        return;
    }
    _list.clear();
    LeaveRelease();
}

std::shared_ptr<JArray> JArray::Parse(std::string_view text) {
    return std::dynamic_pointer_cast<JArray>(JToken::Parse(text));
}

std::shared_ptr<JArray> JArray::OptParse(std::string_view text) {
    return OptParse(text, std::make_shared<JArray>());
}

std::shared_ptr<JArray> JArray::OptParse(std::string_view text, std::shared_ptr<JArray> def) {
    auto root = std::dynamic_pointer_cast<JArray>(JToken::OptParse(text, nullptr));
    return root != nullptr ? root : def;
}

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
    return _list[static_cast<size_t>(index)];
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
    _list[static_cast<size_t>(index)] = std::move(token).Take();
}

JTokenPtr JArray::Copy() const {
    return CopyTree();
}

JArray& JArray::Merge(const JArray& other) {
    if (&other == this) {
        return *this;
    }
    for (int i = 0; i < other.Count(); ++i) {
        const JTokenPtr& incoming = other._list[static_cast<size_t>(i)];
        if (i >= Count()) {
            _list.push_back(incoming->Copy());
            continue;
        }
        JToken& existing = *_list[static_cast<size_t>(i)];
        if (existing.IsObject() && incoming->IsObject()) {
            static_cast<JObject&>(existing).Merge(static_cast<const JObject&>(*incoming));
        } else if (existing.IsArray() && incoming->IsArray()) {
            static_cast<JArray&>(existing).Merge(static_cast<const JArray&>(*incoming));
        } else {
            _list[static_cast<size_t>(i)] = incoming->Copy();
        }
    }
    return *this;
}

JTokenPtr JArray::First() const {
    return _list.empty() ? nullptr : _list.front();
}

JTokenPtr JArray::Last() const {
    return _list.empty() ? nullptr : _list.back();
}

void JArray::Add(JTokenArg token) {
    _list.push_back(std::move(token).Take());
}

void JArray::AddRange(const std::vector<JVariant>& values) {
    _list.reserve(_list.size() + values.size());
    for (const JVariant& value : values) {
        _list.push_back(Create(value));
    }
}

void JArray::Insert(int index, JTokenArg token) {
    CheckIndex(index, Count() + 1);
    _list.insert(_list.begin() + index, std::move(token).Take());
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

int JArray::IndexOf(const JTokenPtr& token) const {
    for (size_t i = 0; i < _list.size(); ++i) {
        if (AreEqual(_list[i], token)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void JArray::CopyTo(std::span<JTokenPtr> array, size_t start) const {
    if (start > array.size() || array.size() - start < _list.size()) {
        throw std::out_of_range("The elements do not fit into the array.");
    }
    std::copy(_list.begin(), _list.end(), array.begin() + static_cast<std::ptrdiff_t>(start));
}

std::shared_ptr<JArray> JArray::AsArray() const {
    return std::static_pointer_cast<JArray>(std::const_pointer_cast<JCollection>(shared_from_this()));
}

}  // namespace tabby
