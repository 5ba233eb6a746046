#pragma once

#include <span>
#include <vector>

#include "json/JCollection.h"
#include "json/JSlot.h"

namespace tabby {

// Elements in order. Elements keep whatever name they had.
class JArray final : public JCollection {
public:
    JArray() : JCollection(JType::Array) {}
    // The values through JToken::Create, in order.
    explicit JArray(const std::vector<JVariant>& values);
    // A view of the array at `at` in a parsed document.
    JArray(JDocumentRef document, size_t at);
    ~JArray() override;

    // The root of the text when it is an array, else null. Throws JsonException for bad text.
    static std::shared_ptr<JArray> Parse(std::string_view text);
    // The root when it is an array; otherwise, or on any failure, a new empty array.
    static std::shared_ptr<JArray> OptParse(std::string_view text);
    // The same with `def` instead of the new array.
    static std::shared_ptr<JArray> OptParse(std::string_view text, std::shared_ptr<JArray> def);

    // Names that read as whole numbers are indexes.
    JTokenPtr At(std::string_view name) const override;
    // Throws JIndexOutOfRangeException outside 0 to Count - 1.
    JTokenPtr At(int index) const override;
    void Set(std::string_view name, JTokenArg token) override;
    void Set(int index, JTokenArg token) override;
    int Count() const override;
    bool IsReadOnly() const { return false; }
    std::vector<JTokenPtr> Children() const override;
    JTokenPtr Copy() const override;
    // Elements of `other` merge into elements of the same kind at the same index
    // (objects into objects, arrays into arrays); others replace them or are appended.
    JArray& Merge(const JArray& other);

    // Null when empty.
    JTokenPtr First() const;
    JTokenPtr Last() const;
    void Add(JTokenArg token);
    // Each value through JToken::Create.
    void AddRange(const std::vector<JVariant>& values);
    // Index from 0 to Count.
    void Insert(int index, JTokenArg token);
    // Removes the first element equal to the token; whether there was one.
    bool Remove(const JTokenPtr& token);
    void RemoveAt(int index);
    void Clear();
    // Makes room for this many elements.
    void Reserve(size_t count);
    // -1 when there is none.
    int IndexOf(const JTokenPtr& token) const;
    bool Contains(const JTokenPtr& token) const { return IndexOf(token) >= 0; }
    // Copies the elements into `array` from `start` on; throws std::out_of_range when they do not
    // fit.
    void CopyTo(std::span<JTokenPtr> array, size_t start) const;

    std::shared_ptr<JArray> AsArray() const override;
    std::shared_ptr<JArray> GetArray() const override { return AsArray(); }
    std::shared_ptr<JArray> OptArray(std::shared_ptr<JArray>) const override { return AsArray(); }
    using JToken::OptArray;

    // Enumeration over the element tokens in order.
    class Iterator {
    public:
        using value_type = JTokenPtr;
        using difference_type = std::ptrdiff_t;
        Iterator() = default;
        const JTokenPtr& operator*() const { return _at->Token({}, *_document); }
        const JTokenPtr* operator->() const { return &**this; }
        Iterator& operator++() {
            ++_at;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++_at;
            return before;
        }
        bool operator==(const Iterator& other) const { return _at == other._at; }

    private:
        friend class JArray;
        Iterator(const JSlot* at, const JDocumentRef* document) : _at(at), _document(document) {}
        const JSlot* _at = nullptr;
        const JDocumentRef* _document = nullptr;
    };
    Iterator begin() const {
        EnsureOpen();
        return {_list.data(), &_document};
    }
    Iterator end() const {
        EnsureOpen();
        return {_list.data() + _list.size(), &_document};
    }

private:
    friend class JCollection;
    friend class JTreeBuilder;

    void CheckIndex(long long index, int count) const;
    void Open() override;
    // The token of an element.
    const JTokenPtr& TokenAt(size_t index) const { return _list[index].Token({}, _document); }

    JSlotList _list;
};

}  // namespace tabby
