/*
 * Keeps the elements as slots, either filled by callers or taken from a parsed document. An array
 * made from a document starts as a view: counting works from there, while reading or changing
 * elements calls EnsureOpen() first, which fills `_list` through Open(). The merging and the deep
 * copying are left to the base class, which reaches into `_list` directly.
 */
#include "json/JArray.h"

#include <algorithm>
#include <stdexcept>

#include "json/JDocument.h"
#include "json/JIndexOutOfRangeException.h"
#include "json/JObject.h"
#include "json/JsonCulture.h"

namespace tabby {

JArray::JArray(const std::vector<JVariant>& values) : JArray() {
    AddRange(values);
}

// `document` has been moved from by the time the list is built, so the allocator comes from the
// base's `_document`.
JArray::JArray(JDocumentRef document, size_t at)
    : JCollection(JType::Array, std::move(document), at),
      _list(JArenaAllocator<JSlot>(_document->Tokens())) {}

// This has to run here and not in the base destructor, as releasing deep trees still reads
// `_list`.
JArray::~JArray() {
    Release();
}

void JArray::Open() {
    JDocument& document = *_document;
    size_t stop = document.End(_at);
    _list.reserve(document.CountAt(_at));
    // FillEntry moves `at` on past the entry it reads; nothing else in the loop advances it.
    for (size_t at = JDocument::First(_at); at < stop;) {
        document.FillEntry(at, {}, _list.emplace_back());
    }
    _opened = true;
}

int JArray::Count() const {
    return static_cast<int>(Viewing() ? _document->CountAt(_at) : _list.size());
}

// Marking the array open first drops a view without loading it, so the document's entries cannot
// come back on the next read.
void JArray::Clear() {
    _opened = true;
    _list.clear();
}

void JArray::Reserve(size_t count) {
    EnsureOpen();
    _list.reserve(count);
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

// `count` is the exclusive limit, which may differ from the Count() reported in the exception.
// With 3 elements Insert passes 4 and so accepts index 3, while At(3) throws.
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

// The index is checked before opening, so a bad one throws and leaves a view as it was.
JTokenPtr JArray::At(int index) const {
    CheckIndex(index, Count());
    EnsureOpen();
    return TokenAt(static_cast<size_t>(index));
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
    EnsureOpen();
    _list[static_cast<size_t>(index)] = JSlot(std::move(token).Take());
}

JTokenPtr JArray::Copy() const {
    return CopyTree();
}

JArray& JArray::Merge(const JArray& other) {
    MergeTree(*this, other);
    return *this;
}

std::vector<JTokenPtr> JArray::Children() const {
    return std::vector<JTokenPtr>(begin(), end());
}

JTokenPtr JArray::First() const {
    EnsureOpen();
    return _list.empty() ? nullptr : TokenAt(0);
}

JTokenPtr JArray::Last() const {
    EnsureOpen();
    return _list.empty() ? nullptr : TokenAt(_list.size() - 1);
}

void JArray::Add(JTokenArg token) {
    EnsureOpen();
    _list.emplace_back(std::move(token).Take());
}

void JArray::AddRange(const std::vector<JVariant>& values) {
    EnsureOpen();
    _list.reserve(_list.size() + values.size());
    for (const JVariant& value : values) {
        _list.emplace_back(Create(value));
    }
}

void JArray::Insert(int index, JTokenArg token) {
    CheckIndex(index, Count() + 1);
    EnsureOpen();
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
    EnsureOpen();
    _list.erase(_list.begin() + index);
}

int JArray::IndexOf(const JTokenPtr& token) const {
    EnsureOpen();
    for (size_t i = 0; i < _list.size(); ++i) {
        if (AreEqual(TokenAt(i), token)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void JArray::CopyTo(std::span<JTokenPtr> array, size_t start) const {
    EnsureOpen();
    // Testing `start` first keeps the unsigned subtraction from wrapping. For a span of 5, start 3
    // and 3 elements, 5 - 3 = 2 is less than 3, so it throws before anything is copied.
    if (start > array.size() || array.size() - start < _list.size()) {
        throw std::out_of_range("The elements do not fit into the array.");
    }
    std::copy(begin(), end(), array.begin() + static_cast<std::ptrdiff_t>(start));
}

// Needs the array to be owned by a shared_ptr; shared_from_this() throws std::bad_weak_ptr
// otherwise.
std::shared_ptr<JArray> JArray::AsArray() const {
    return std::static_pointer_cast<JArray>(
        std::const_pointer_cast<JCollection>(shared_from_this()));
}

}  // namespace tabby
