#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "json/IToJson.h"
#include "json/JCollection.h"
#include "json/JSlot.h"

namespace tabby {

// Members by name (exact, case-sensitive). They keep the order of first insertion;
// replacing a value keeps its place, and a member added after a removal takes
// the most recently freed place. Each member is printed under its token's Name.
class JObject final : public JCollection, public IToJson {
public:
    JObject() : JCollection(JType::Object) {}
    // A view of the object at `at` in a parsed document.
    JObject(JDocumentRef document, size_t at);
    ~JObject() override;

    // The root of the text when it is an object, else null. Throws JsonException for bad text.
    static std::shared_ptr<JObject> Parse(std::string_view text);
    // The root when it is an object; otherwise, or on any failure, a new empty object.
    static std::shared_ptr<JObject> OptParse(std::string_view text);
    // The same with `def` instead of the new object.
    static std::shared_ptr<JObject> OptParse(std::string_view text, std::shared_ptr<JObject> def);

    JTokenPtr At(std::string_view name) const override;
    // Gets the member named by the index's decimal text.
    JTokenPtr At(int index) const override;
    // Stores the token (JNull for none) under the name and names it so.
    void Set(std::string_view name, JTokenArg token) override;
    void Set(int index, JTokenArg token) override;
    void Add(std::string_view name, JTokenArg token) { Set(name, std::move(token)); }
    // Whether there was such a member.
    bool Remove(std::string_view name);
    void Clear();
    // Makes room for this many members.
    void Reserve(size_t count);
    std::vector<std::string> Keys() const;
    int Count() const override;
    std::vector<JTokenPtr> Children() const override;
    JTokenPtr Copy() const override;
    // Members of `other` are merged into members of the same kind and name
    // (objects into objects, arrays into arrays); others are copied in.
    JObject& Merge(const JObject& other);

    std::shared_ptr<JObject> ToJson() const override;
    std::shared_ptr<JObject> AsObject() const override;
    std::shared_ptr<JObject> GetObject() const override { return AsObject(); }
    std::shared_ptr<JObject> OptObject(std::shared_ptr<JObject>) const override {
        return AsObject();
    }
    using JToken::OptObject;

private:
    struct Member {
        JName key;
        JSlot slot;  // empty for a freed position

        // The name it is printed and merged under: a token's own Name, which a
        // later store elsewhere may have changed.
        const std::string& Name() const {
            JToken* token = slot.Held();
            return token != nullptr ? token->Name() : key.Text();
        }
    };

public:
    // Enumeration over the member tokens in order.
    class Iterator {
    public:
        using value_type = JTokenPtr;
        using difference_type = std::ptrdiff_t;
        Iterator() = default;
        const JTokenPtr& operator*() const { return _at->slot.Token(_at->key, *_document); }
        const JTokenPtr* operator->() const { return &**this; }
        Iterator& operator++() {
            ++_at;
            SkipFreed();
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator& other) const { return _at == other._at; }

    private:
        friend class JObject;
        Iterator(const Member* at, const Member* end, const JDocumentRef* document)
            : _at(at), _end(end), _document(document) {
            SkipFreed();
        }
        void SkipFreed() {
            while (_at != _end && _at->slot.IsEmpty()) {
                ++_at;
            }
        }
        const Member* _at = nullptr;
        const Member* _end = nullptr;
        const JDocumentRef* _document = nullptr;
    };
    Iterator begin() const {
        EnsureOpen();
        return {_members.data(), _members.data() + _members.size(), &_document};
    }
    Iterator end() const {
        EnsureOpen();
        return {_members.data() + _members.size(), _members.data() + _members.size(), &_document};
    }

private:
    friend class JCollection;
    friend class JTreeBuilder;
    static constexpr uint32_t NOT_FOUND = UINT32_MAX;

    // Stores the entry under the name; a token in it is named so.
    void Store(JName name, JSlot slot);
    using MemberList = std::vector<Member, JArenaAllocator<Member>>;

    void Open() override;
    // Open() of an object whose keys may repeat.
    void OpenRepeating();
    // Stores a parsed member: a key that comes again replaces the value in its
    // first place.
    void StoreParsed(Member member);

    uint32_t Find(std::string_view name) const;
    void Index(uint32_t position);
    void Reindex();

    MemberList _members;
    std::vector<uint32_t> _free;
    // Open addressing over positions + 1 (0 is empty), built once the object grows.
    std::vector<uint32_t> _index;
    uint32_t _indexed = 0;
    int _count = 0;
};

}  // namespace tabby
