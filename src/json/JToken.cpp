/*
 * Supplies what a JSON token does where its class overrides nothing, plus the static entry points
 * that make and compare tokens. The defaults follow the conversion families: At, Set, Count and
 * the As methods end in Fail, which throws, the typed Get methods come back empty, and the Opt
 * methods hand back their argument. A derived class therefore overrides just the operations its
 * kind supports. The Opt methods without a parameter build on the virtual ones that take a
 * default, so one override serves both.
 */
#include "json/JToken.h"

#include "json/JArray.h"
#include "json/JBool.h"
#include "json/JInvalidTypeException.h"
#include "json/JNone.h"
#include "json/JNull.h"
#include "json/JNumber.h"
#include "json/JObject.h"
#include "json/JString.h"
#include "json/JTreeBuilder.h"
#include "json/JsonWriter.h"

namespace tabby {

JTokenPtr JToken::Parse(std::string_view text) {
    return JTreeBuilder::Parse(text);
}

// Text without any token is no failure: Parse then gives null, and that null is returned rather
// than `def`.
JTokenPtr JToken::OptParse(std::string_view text, JTokenPtr def) {
    try {
        return Parse(text);
    } catch (const std::exception&) {
        return def;
    }
}

// The visitor is compiled once for each alternative the variant can hold, and `if constexpr` keeps
// only the branch for that exact type, so no payload is converted to a neighbouring number type on
// the way.
JTokenPtr JToken::Create(const JVariant& value) {
    return std::visit(
        [](const auto& payload) -> JTokenPtr {
            using T = std::decay_t<decltype(payload)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return std::make_shared<JNull>();
            } else if constexpr (std::is_same_v<T, JTokenPtr>) {
                // The token itself is shared, not copied; a null pointer becomes a JNull, so
                // Create never returns null.
                return payload != nullptr ? payload : std::make_shared<JNull>();
            } else if constexpr (std::is_same_v<T, std::string>) {
                return std::make_shared<JString>(payload);
            } else if constexpr (std::is_same_v<T, bool>) {
                return std::make_shared<JBool>(payload);
            } else if constexpr (std::is_same_v<T, int32_t>) {
                return std::make_shared<JInt>(payload);
            } else if constexpr (std::is_same_v<T, float>) {
                return std::make_shared<JFloat>(payload);
            } else if constexpr (std::is_same_v<T, int64_t>) {
                return std::make_shared<JLong>(payload);
            } else if constexpr (std::is_same_v<T, double>) {
                return std::make_shared<JDouble>(payload);
            } else if constexpr (std::is_same_v<T, JVariant::List>) {
                return std::make_shared<JArray>(payload);
            } else {
                // An alternative added to JVariant without a branch above stops the build here
                // instead of throwing at run time.
                static_assert(std::is_same_v<T, uint64_t>);
                throw JInvalidTypeException("Can not cast from UInt64 to JToken!");
            }
        },
        value.Data());
}

bool JToken::AreEqual(const JTokenPtr& a, const JTokenPtr& b) {
    if (a == b) {
        return true;
    }
    // Both being null was settled by the comparison above, so here exactly one can be null, and
    // Equals may then be called and given a reference.
    if (a == nullptr || b == nullptr) {
        return false;
    }
    return a->Equals(*b);
}

bool JToken::Equals(const JToken& other) const {
    return this == &other;
}

// Hashes the address to match the identity test in Equals; a class that overrides one must
// override the other, or equal tokens could hash differently.
size_t JToken::GetHashCode() const {
    return std::hash<const void*>()(this);
}

std::string JToken::ToFormatString() const {
    JsonWriter writer;
    writer.SetPrettyPrint(true);
    Write(writer);
    return writer.ToString();
}

// Never returns, which is why the non-void methods below can end with this call and no return
// statement.
void JToken::Fail(std::string_view operation) const {
    throw JInvalidTypeException(operation, _type, Name());
}

JTokenPtr JToken::At(std::string_view) const {
    Fail("Get[string]");
}

JTokenPtr JToken::At(int) const {
    Fail("Get[int]");
}

void JToken::Set(std::string_view, JTokenArg) {
    Fail("Set[string]");
}

void JToken::Set(int, JTokenArg) {
    Fail("Set[int]");
}

// Unlike At, this does not throw: the path is kept whole as the name, so Get("a.b") on a number
// gives a JNone named "a.b".
JTokenPtr JToken::Get(std::string_view path) const {
    return std::make_shared<JNone>(std::string(path));
}

int JToken::Count() const {
    Fail("Count");
}

JVariant JToken::AsValue() const {
    Fail("AsValue");
}

bool JToken::AsBool() const {
    Fail("AsBool");
}

int32_t JToken::AsInt() const {
    Fail("AsInt");
}

int64_t JToken::AsLong() const {
    Fail("AsLong");
}

float JToken::AsFloat() const {
    Fail("AsFloat");
}

double JToken::AsDouble() const {
    Fail("AsDouble");
}

// The result is a reference, so an override needs a string that outlives the call, such as a
// member.
const std::string& JToken::AsString() const {
    Fail("AsString");
}

std::shared_ptr<JCollection> JToken::AsCollection() const {
    Fail("AsCollection");
}

std::shared_ptr<JArray> JToken::AsArray() const {
    Fail("AsArray");
}

std::shared_ptr<JObject> JToken::AsObject() const {
    Fail("AsObject");
}

JVariant JToken::GetValue() const {
    return {};
}

std::optional<bool> JToken::GetBool() const {
    return std::nullopt;
}

std::optional<int32_t> JToken::GetInt() const {
    return std::nullopt;
}

std::optional<int64_t> JToken::GetLong() const {
    return std::nullopt;
}

std::optional<float> JToken::GetFloat() const {
    return std::nullopt;
}

std::optional<double> JToken::GetDouble() const {
    return std::nullopt;
}

std::optional<std::string> JToken::GetString() const {
    return std::nullopt;
}

std::shared_ptr<JCollection> JToken::GetCollection() const {
    return nullptr;
}

std::shared_ptr<JArray> JToken::GetArray() const {
    return nullptr;
}

std::shared_ptr<JObject> JToken::GetObject() const {
    return nullptr;
}

JVariant JToken::OptValue(JVariant def) const {
    return def;
}

bool JToken::OptBool(bool def) const {
    return def;
}

int32_t JToken::OptInt(int32_t def) const {
    return def;
}

int64_t JToken::OptLong(int64_t def) const {
    return def;
}

float JToken::OptFloat(float def) const {
    return def;
}

double JToken::OptDouble(double def) const {
    return def;
}

// Copies the view, so the result does not depend on the caller's buffer.
std::string JToken::OptString(std::string_view def) const {
    return std::string(def);
}

std::shared_ptr<JCollection> JToken::OptCollection(std::shared_ptr<JCollection> def) const {
    return def;
}

std::shared_ptr<JArray> JToken::OptArray(std::shared_ptr<JArray> def) const {
    return def;
}

std::shared_ptr<JObject> JToken::OptObject(std::shared_ptr<JObject> def) const {
    return def;
}

// Passing null as the default makes a miss recognisable, and the array is created only then. That
// new array is not linked into any tree: entries added to it are lost unless the caller stores it.
std::shared_ptr<JCollection> JToken::OptCollection() const {
    std::shared_ptr<JCollection> found = OptCollection(nullptr);
    return found != nullptr ? found : std::make_shared<JArray>();
}

std::shared_ptr<JArray> JToken::OptArray() const {
    std::shared_ptr<JArray> found = OptArray(nullptr);
    return found != nullptr ? found : std::make_shared<JArray>();
}

std::shared_ptr<JObject> JToken::OptObject() const {
    std::shared_ptr<JObject> found = OptObject(nullptr);
    return found != nullptr ? found : std::make_shared<JObject>();
}

}  // namespace tabby
