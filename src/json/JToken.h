#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "json/JName.h"
#include "json/JTokenArg.h"
#include "json/JType.h"
#include "json/JVariant.h"

namespace tabby {

class JsonWriter;
class JCollection;
class JObject;
class JArray;

// A node of a JSON tree: an object, an array, a value (bool, number, string),
// null, or None, the placeholder for a member or path step that does not exist.
// Tokens are shared: collections hold them by std::shared_ptr and storing a
// token never copies it, so every token must be owned by a shared_ptr
// (std::make_shared<JObject>()). A parsed tree and every token taken from
// it, kept after the tree is freed or not, belong to one thread at a time:
// they share the parsed document and its memory, whose counts are not locked.
//
// Every kind answers three families of conversions: As (strict: throws
// JInvalidTypeException naming the operation, the kind and the token's name),
// Get (an empty optional or null instead) and Opt (a default instead). Looking up
// a missing member is no error: it gives a JNone that remembers the name asked
// for, whose As conversions then fail with that name in the message.
class JToken {
public:
    JToken(const JToken&) = delete;
    JToken& operator=(const JToken&) = delete;
    virtual ~JToken() = default;

    JType Type() const { return _type; }
    // The member name under which the token was stored last; empty when none.
    const std::string& Name() const { return _name.Text(); }
    void SetName(std::string_view name) { _name = JName(name); }
    // Names the token with the very name it is filed under.
    void SetName(JName name) { _name = std::move(name); }

    // The tree of the first top-level value of the text, or null when the text
    // holds no token at all. Throws JsonException for bad text.
    static JTokenPtr Parse(std::string_view text);
    // As Parse, but `def` on any failure.
    static JTokenPtr OptParse(std::string_view text, JTokenPtr def);
    // The token of a dynamically typed value: null gives JNull, a token itself,
    // a list a new JArray of its values. Throws JInvalidTypeException for an
    // unsigned 64-bit value.
    static JTokenPtr Create(const JVariant& value);
    static JTokenPtr From(JTokenArg value) { return std::move(value).Take(); }
    // Token equality as == has it: the same token or both null, else Equals.
    static bool AreEqual(const JTokenPtr& a, const JTokenPtr& b);

    // Values equal tokens of the same class with an equal payload; JNone equals
    // JNone, JNull equals JNull; collections equal only themselves.
    virtual bool Equals(const JToken& other) const;
    virtual size_t GetHashCode() const;
    // Collections: their compact JSON text. Values: the payload's plain text,
    // numbers in the current JsonCulture. JNull and JNone: "null".
    virtual std::string ToString() const = 0;
    // The pretty-printed JSON text of a collection; other kinds throw
    // JsonException "Can't add a value here".
    std::string ToFormatString() const;

    // Members and elements. Objects: get by name gives the member or a new JNone
    // named after the name; arrays take names that read as whole numbers as
    // indexes. Other kinds throw JInvalidTypeException.
    virtual JTokenPtr At(std::string_view name) const;
    virtual JTokenPtr At(int index) const;
    JTokenPtr operator[](std::string_view name) const { return At(name); }
    JTokenPtr operator[](int index) const { return At(index); }
    virtual void Set(std::string_view name, JTokenArg token);
    virtual void Set(int index, JTokenArg token);
    // Path lookup ("a.b.0"): on a collection each '.'-separated step is a get by
    // name; on any other kind a new JNone named after the path.
    virtual JTokenPtr Get(std::string_view path) const;
    virtual int Count() const;
    // A deep copy without a name.
    virtual JTokenPtr Copy() const = 0;

    bool Is(JType type) const { return _type == type; }
    bool IsNone() const { return _type == JType::None; }
    bool IsNull() const { return _type == JType::Null; }
    bool IsValid() const { return _type > JType::Null; }
    bool IsValue() const {
        return _type == JType::Bool || _type == JType::Number || _type == JType::String;
    }
    bool IsBool() const { return _type == JType::Bool; }
    bool IsNumber() const { return _type == JType::Number; }
    bool IsString() const { return _type == JType::String; }
    bool IsObject() const { return _type == JType::Object; }
    bool IsArray() const { return _type == JType::Array; }

    virtual JVariant AsValue() const;
    virtual bool AsBool() const;
    virtual int32_t AsInt() const;
    virtual int64_t AsLong() const;
    virtual float AsFloat() const;
    virtual double AsDouble() const;
    virtual const std::string& AsString() const;
    virtual std::shared_ptr<JCollection> AsCollection() const;
    virtual std::shared_ptr<JArray> AsArray() const;
    virtual std::shared_ptr<JObject> AsObject() const;
    template <class E>
    E AsEnum() const {
        return static_cast<E>(AsInt());
    }

    // Null for other kinds.
    virtual JVariant GetValue() const;
    virtual std::optional<bool> GetBool() const;
    virtual std::optional<int32_t> GetInt() const;
    virtual std::optional<int64_t> GetLong() const;
    virtual std::optional<float> GetFloat() const;
    virtual std::optional<double> GetDouble() const;
    virtual std::optional<std::string> GetString() const;
    virtual std::shared_ptr<JCollection> GetCollection() const;
    virtual std::shared_ptr<JArray> GetArray() const;
    virtual std::shared_ptr<JObject> GetObject() const;

    // Strings that hold a boolean or a number (in the current JsonCulture) are
    // read as one; numbers and booleans give their text to OptString.
    virtual JVariant OptValue(JVariant def) const;
    virtual bool OptBool(bool def) const;
    virtual int32_t OptInt(int32_t def) const;
    virtual int64_t OptLong(int64_t def) const;
    virtual float OptFloat(float def) const;
    virtual double OptDouble(double def) const;
    virtual std::string OptString(std::string_view def = {}) const;
    virtual std::shared_ptr<JCollection> OptCollection(std::shared_ptr<JCollection> def) const;
    virtual std::shared_ptr<JArray> OptArray(std::shared_ptr<JArray> def) const;
    virtual std::shared_ptr<JObject> OptObject(std::shared_ptr<JObject> def) const;
    // As above with a new empty JArray (for collections and arrays) or JObject as default.
    std::shared_ptr<JCollection> OptCollection() const;
    std::shared_ptr<JArray> OptArray() const;
    std::shared_ptr<JObject> OptObject() const;
    template <class E>
    E OptEnum(E def) const {
        return static_cast<E>(OptInt(static_cast<int32_t>(def)));
    }

    // Appends the token to the writer.
    virtual void Write(JsonWriter& writer) const = 0;

    friend bool operator==(const JToken& a, const JToken& b) { return &a == &b || a.Equals(b); }

protected:
    explicit JToken(JType type) : _type(type) {}
    [[noreturn]] void Fail(std::string_view operation) const;

private:
    // The kind last, so that a derived class's small payload (an int, a float,
    // a bool) fills the padding after it: parsed trees hold millions of tokens.
    JName _name;
    JType _type;
};

}  // namespace tabby
