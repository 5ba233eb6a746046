/*
 * Converts between JSON and C++ types by choosing, at compile time, a branch for each kind of
 * type, and recursing into elements, map values and members. Writing goes through WriteValue;
 * reading goes from ReadValue, which advances the reader, to ReadCurrent, which sends the current
 * token to the object, array or scalar step. Records are handled through member descriptions whose
 * closures call back into WriteValue and ReadValue. A read step leaves the reader on the last
 * token of its value, and the loops over objects and arrays rely on that. An empty result can mean
 * null or the end of an array, so callers look at the reader's token to tell them apart.
 */
#pragma once

#include <any>
#include <cstdint>
#include <deque>
#include <functional>
#include <istream>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "json/JToken.h"
#include "json/JVariant.h"
#include "json/JsonCulture.h"
#include "json/JsonException.h"
#include "json/JsonMembers.h"
#include "json/JsonMetadata.h"
#include "json/JsonReader.h"
#include "json/JsonWriter.h"

namespace tabby {

namespace mapping {

// These traits sort types into kinds for the if constexpr chains below. They match the exact type
// only, so a const or reference type falls to the false case.
template <class T>
struct Optional : std::false_type {};
template <class T>
struct Optional<std::optional<T>> : std::true_type {
    using Inner = T;
};

// Shared and unique pointers stand for references that may be absent.
template <class T>
struct Pointer : std::false_type {};
template <class T>
struct Pointer<std::shared_ptr<T>> : std::true_type {
    using Inner = T;
    static std::shared_ptr<T> Make(T value) { return std::make_shared<T>(std::move(value)); }
};
template <class T>
struct Pointer<std::unique_ptr<T>> : std::true_type {
    using Inner = T;
    static std::unique_ptr<T> Make(T value) { return std::make_unique<T>(std::move(value)); }
};

// What an optional or a pointer holds.
template <class T>
using Held = typename std::conditional_t<Optional<T>::value, Optional<T>, Pointer<T>>::Inner;

// Lists are filled by push_back alone, so a container added here must have it, along with an
// Element type that can be default constructed for null elements.
template <class T>
struct List : std::false_type {};
template <class T, class A>
struct List<std::vector<T, A>> : std::true_type {
    using Element = T;
};
template <class T, class A>
struct List<std::list<T, A>> : std::true_type {
    using Element = T;
};
template <class T, class A>
struct List<std::deque<T, A>> : std::true_type {
    using Element = T;
};

// Maps are filled by insert_or_assign, which a container added here must offer.
template <class T>
struct Map : std::false_type {};
template <class K, class V, class C, class A>
struct Map<std::map<K, V, C, A>> : std::true_type {
    using Key = K;
    using Value = V;
};
template <class K, class V, class H, class E, class A>
struct Map<std::unordered_map<K, V, H, E, A>> : std::true_type {
    using Key = K;
    using Value = V;
};

// A class without a description still compiles: it has no members and, unless an exporter is
// registered for it, is written as an empty object.
template <class T>
concept Described = requires(JsonMembers<T>& members) { JsonDescription<T>::Describe(members); };

// NAME is optional in a description and serves the type names in error messages; without it the
// demangled C++ name is used.
template <class T>
concept Named = requires { JsonDescription<T>::NAME; };

// Finds the type of a property from what its getter returns, or from the setter's parameter when
// the getter is nullptr. Decay strips the reference and const, so const std::string& gives
// std::string, a type that can be stored and read into.
template <class G, class S, class T>
struct PropertyType {
    using Type = std::decay_t<std::invoke_result_t<G, const T&>>;
};
template <class A, class T>
struct PropertyType<std::nullptr_t, void (T::*)(A), T> {
    using Type = std::decay_t<A>;
};

}  // namespace mapping

// Converts between JSON text and typed values: numbers, strings, lists
// (std::vector, std::list, std::deque), maps (std::map, std::unordered_map),
// enumerations, optionals, shared and unique pointers, and records described
// through JsonDescription. Type descriptions are made once and kept; exporters
// (how a type is written) and importers (how a JSON value becomes a type) can
// be registered. Thread-safe.
class JsonMapper {
public:
    using ExporterFunc = std::function<void(const void* value, JsonWriter& writer)>;
    using ImporterFunc = std::function<std::any(const JVariant& value)>;

    // Bounds both directions: writing counts its own depth from 0 for the outermost value, reading
    // asks the reader for its depth. Optionals and pointers add no level.
    static constexpr int max_nesting_depth = 100;

    // The JSON text of the value, through one shared writer. Throws
    // std::invalid_argument for an absent value.
    template <class T>
    static std::string ToJson(const T& value, bool pretty = false);
    // Writes into the caller's writer without resetting it or taking the shared writer's lock. An
    // absent outermost value is written as null here instead of throwing.
    template <class T>
    static void ToJson(const T& value, JsonWriter& writer) {
        WriteValue(value, writer, 0);
    }
    // One value of type T; nothing when the text holds none.
    template <class T>
    static std::optional<T> ToObject(std::string_view text) {
        JsonReader reader(text);
        return ReadValue<T>(reader);
    }
    template <class T>
    static std::optional<T> ToObject(std::istream& stream) {
        JsonReader reader(stream);
        return ReadValue<T>(reader);
    }
    template <class T>
    static std::optional<T> ToObject(JsonReader& reader) {
        return ReadValue<T>(reader);
    }

    // WriteValue deals with strings, bool, float, double, int32_t, int64_t, lists, maps, optionals
    // and pointers before it looks for an exporter, so one registered for such a type is not
    // called. Enumerations, records and the remaining number types do consult it.
    template <class T>
    static void RegisterExporter(std::function<void(const T&, JsonWriter&)> exporter);
    // TJson is the type of the reader's value: int32_t, int64_t, uint64_t, float,
    // double, bool or std::string.
    template <class TJson, class TValue>
    static void RegisterImporter(std::function<TValue(const TJson&)> importer);
    static void UnregisterExporters();
    static void UnregisterImporters();

    // The steps of the conversions, for member descriptions.
    template <class T>
    static void WriteValue(const T& value, JsonWriter& writer, int depth);
    // Reads the next value; nothing for null into a nullable type or at the end of an array.
    template <class T>
    static std::optional<T> ReadValue(JsonReader& reader);
    // "Int32", "Single", "String", "List<Int32>", a record's NAME...
    template <class T>
    static std::string TypeName();

private:
    // Keeps one description per type. Entries are held by pointer and never removed, so a
    // reference returned by Get stays valid while the table grows.
    template <class M>
    class Cache {
    public:
        // A concurrent duplicate addition is ignored.
        const M& Get(std::type_index type, const std::function<M()>& build) {
            {
                std::shared_lock lock(_mutex);
                auto found = _entries.find(type);
                if (found != _entries.end()) {
                    return *found->second;
                }
            }
            // Built with no lock held, since building the object metadata asks the other cache for
            // the member list. Two threads may both build the same entry; try_emplace keeps the
            // first, and both get a reference to that one.
            auto built = std::make_unique<M>(build());
            std::unique_lock lock(_mutex);
            return *_entries.try_emplace(type, std::move(built)).first->second;
        }

    private:
        std::shared_mutex _mutex;
        std::unordered_map<std::type_index, std::unique_ptr<M>> _entries;
    };

    template <class T>
    static std::optional<T> ReadCurrent(JsonReader& reader);
    template <class T>
    static std::optional<T> ReadObject(JsonReader& reader);
    template <class T>
    static std::optional<T> ReadArray(JsonReader& reader);
    template <class T>
    static std::optional<T> ReadScalar(const JVariant& value);
    template <class K>
    static K ReadKey(const std::string& name);
    template <class K>
    static std::string KeyText(const K& key);
    template <class T>
    static const std::vector<PropertyMetadata>& TypeProperties();
    template <class T>
    static const ObjectMetadata& GetObjectMetadata();

    static Cache<std::vector<PropertyMetadata>>& TypePropertiesCache();
    static Cache<ObjectMetadata>& ObjectMetadataCache();
    static ExporterFunc FindExporter(std::type_index type);
    // Importers throw std::out_of_range for a value that the target cannot hold.
    static ImporterFunc FindImporter(std::type_index json, std::type_index value);
    static void AddCustomExporter(std::type_index type, ExporterFunc exporter);
    static void AddCustomImporter(std::type_index json, std::type_index value,
                                  ImporterFunc importer);
    static std::string WriteShared(const std::function<void(JsonWriter&)>& write, bool pretty);
    static void SkipValue(JsonReader& reader);
    // Reading nests one call per level of the text, so it stops at the depth
    // that writing stops at rather than exhausting the stack.
    [[noreturn]] static void ImportTooDeep(const std::string& type);
    static std::string NumberTypeName(bool isSigned, size_t size, bool isFloat);
    static std::string DemangledName(const std::type_info& type);
    static std::type_index ValueType(const JVariant& value);
    static std::string ValueText(const JVariant& value);
    static std::string ValueTypeName(const JVariant& value);
    [[noreturn]] static void CantAssign(const JVariant& value, const std::string& target);
    [[noreturn]] static void NoProperty(const std::string& type, std::string_view name);
};

// The order of the tests matters: bool and char32_t are arithmetic types too and would otherwise
// get a number's name. A map from std::string to std::vector<int> gives
// "Dictionary<String,List<Int32>>".
template <class T>
std::string JsonMapper::TypeName() {
    using namespace mapping;
    if constexpr (Optional<T>::value) {
        return "Nullable<" + TypeName<typename Optional<T>::Inner>() + ">";
    } else if constexpr (Pointer<T>::value) {
        // A pointer takes the name of what it points to, unlike an optional, which shows as
        // Nullable.
        return TypeName<typename Pointer<T>::Inner>();
    } else if constexpr (std::is_same_v<T, bool>) {
        return "Boolean";
    } else if constexpr (std::is_same_v<T, char32_t>) {
        return "Char";
    } else if constexpr (std::is_arithmetic_v<T>) {
        return NumberTypeName(std::is_signed_v<T>, sizeof(T), std::is_floating_point_v<T>);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return "String";
    } else if constexpr (List<T>::value) {
        return "List<" + TypeName<typename List<T>::Element>() + ">";
    } else if constexpr (Map<T>::value) {
        std::string name = "Dictionary<" + TypeName<typename Map<T>::Key>();
        return name.append(",").append(TypeName<typename Map<T>::Value>()).append(">");
    } else if constexpr (Named<T>) {
        return JsonDescription<T>::NAME;
    } else {
        return DemangledName(typeid(T));
    }
}

// Only an absent outermost value is refused, and before the shared writer is locked; absent values
// further in are written as null.
template <class T>
std::string JsonMapper::ToJson(const T& value, bool pretty) {
    using namespace mapping;
    if constexpr (Optional<T>::value || Pointer<T>::value) {
        if (!value) {
            throw std::invalid_argument("Value cannot be null. (Parameter 'obj')");
        }
    }
    return WriteShared([&](JsonWriter& writer) { WriteValue(value, writer, 0); }, pretty);
}

// The wrapper hides T behind an untyped pointer. The cast back is right because WriteValue looks
// the exporter up by typeid(T) and passes the address of a T.
template <class T>
void JsonMapper::RegisterExporter(std::function<void(const T&, JsonWriter&)> exporter) {
    AddCustomExporter(typeid(T),
                      [exporter = std::move(exporter)](const void* value, JsonWriter& writer) {
                          exporter(*static_cast<const T*>(value), writer);
                      });
}

// The result is stored as exactly TValue, which ReadScalar needs for its cast. An importer can
// throw std::out_of_range to report a value that does not fit, and the caller then sees the usual
// "Can't assign value" error; other exceptions pass through unchanged.
template <class TJson, class TValue>
void JsonMapper::RegisterImporter(std::function<TValue(const TJson&)> importer) {
    AddCustomImporter(typeid(TJson), typeid(TValue),
                      [importer = std::move(importer)](const JVariant& value) -> std::any {
                          return importer(value.Get<TJson>());
                      });
}

// The description runs when the type is first needed and its result is kept, so Describe must not
// depend on state that changes later.
template <class T>
const std::vector<PropertyMetadata>& JsonMapper::TypeProperties() {
    return TypePropertiesCache().Get(typeid(T), [] {
        JsonMembers<T> members;
        if constexpr (mapping::Described<T>) {
            JsonDescription<T>::Describe(members);
        }
        return members.Members();
    });
}

// Holds the same members as TypeProperties, but by name, for looking up the keys of an object
// being read. Types that are not classes have no members and share one empty description.
template <class T>
const ObjectMetadata& JsonMapper::GetObjectMetadata() {
    if constexpr (!std::is_class_v<T>) {
        static const ObjectMetadata NO_MEMBERS;
        return NO_MEMBERS;
    } else {
        return ObjectMetadataCache().Get(typeid(T), [] {
            ObjectMetadata metadata;
            for (const PropertyMetadata& member : TypeProperties<T>()) {
                metadata.properties.emplace(member.Name, member);
            }
            return metadata;
        });
    }
}

// ReadKey must be able to read back what this produces. Enumerations become their number, not
// their name. Numbers take the token's plain text, which follows the current JsonCulture, as
// ReadKey does: with a decimal comma, 1.5 is the key "1,5".
template <class K>
std::string JsonMapper::KeyText(const K& key) {
    if constexpr (std::is_same_v<K, std::string>) {
        return key;
    } else if constexpr (std::is_enum_v<K>) {
        return std::to_string(static_cast<std::underlying_type_t<K>>(key));
    } else if constexpr (std::is_arithmetic_v<K>) {
        return JToken::Create(JVariant(key))->ToString();
    } else {
        static_assert(std::is_same_v<K, std::string>, "map keys are text, numbers or enumerations");
    }
}

// Kinds are tested from the wrappers inwards, and the exporter lookup comes after the types the
// writer or the loops handle directly, which spares those a lookup under a lock.
template <class T>
void JsonMapper::WriteValue(const T& value, JsonWriter& writer, int depth) {
    using namespace mapping;
    // Also ends the recursion for records that reach themselves through pointers, since each
    // record passed through adds a level.
    if (depth > max_nesting_depth) {
        throw JsonException("Max allowed object depth reached while trying to export from type " +
                            TypeName<T>());
    }
    if constexpr (Optional<T>::value || Pointer<T>::value) {
        if (!value) {
            writer.Write(static_cast<const char*>(nullptr));
        } else {
            // The wrapper adds no level to the JSON text, so the depth stays the same.
            WriteValue(*value, writer, depth);
        }
    } else if constexpr (std::is_same_v<T, std::string>) {
        writer.Write(std::string_view(value));
    } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double> ||
                         std::is_same_v<T, int32_t> || std::is_same_v<T, bool> ||
                         std::is_same_v<T, int64_t>) {
        writer.Write(value);
    } else if constexpr (List<T>::value) {
        writer.WriteArrayStart();
        for (const auto& element : value) {
            // Naming the element type keeps T the declared one even where iterating yields a proxy
            // object, as std::vector<bool> can.
            WriteValue(static_cast<const typename List<T>::Element&>(element), writer, depth + 1);
        }
        writer.WriteArrayEnd();
    } else if constexpr (Map<T>::value) {
        writer.WriteObjectStart();
        for (const auto& [key, element] : value) {
            writer.WritePropertyName(KeyText(key));
            WriteValue(element, writer, depth + 1);
        }
        writer.WriteObjectEnd();
    } else {
        // Tried before the enumeration and record branches, so a registered exporter replaces the
        // number of an enumeration or the member list of a record.
        if (ExporterFunc exporter = FindExporter(typeid(T))) {
            exporter(&value, writer);
        } else if constexpr (std::is_enum_v<T>) {
            using Number = std::underlying_type_t<T>;
            // A uint32_t can reach 4294967295, beyond int32_t, so it takes the wider call; smaller
            // underlying types fit int32_t.
            if constexpr (sizeof(Number) == 8 || std::is_same_v<Number, uint32_t>) {
                writer.Write(static_cast<uint64_t>(value));
            } else {
                writer.Write(static_cast<int32_t>(value));
            }
        } else if constexpr (std::is_arithmetic_v<T>) {
            // A number type of its own (long long, char...): by its sign.
            writer.Write(value);
        } else {
            writer.WriteObjectStart();
            for (const PropertyMetadata& member : TypeProperties<T>()) {
                // A member without a getter has no Write function set, so it must be passed over.
                if (member.CanRead) {
                    writer.WritePropertyName(member.Name);
                    member.Write(&value, writer, depth + 1);
                }
            }
            writer.WriteObjectEnd();
        }
    }
}

// Moves to the next token and reads the value that starts there. ReadArray depends on the closing
// bracket giving nothing, because that is how its loop learns that the array is over.
template <class T>
std::optional<T> JsonMapper::ReadValue(JsonReader& reader) {
    if (!reader.Read() || reader.Token() == JsonToken::ArrayEnd) {
        return std::nullopt;
    }
    return ReadCurrent<T>(reader);
}

// Expects the first token of the value to be read already. Optionals and pointers pass the same
// token on to the type they hold, so nothing is read twice.
template <class T>
std::optional<T> JsonMapper::ReadCurrent(JsonReader& reader) {
    using namespace mapping;
    JsonToken token = reader.Token();
    if constexpr (Optional<T>::value || Pointer<T>::value) {
        using Inner = Held<T>;
        if (token == JsonToken::Null) {
            return std::nullopt;
        }
        std::optional<Inner> inner = ReadCurrent<Inner>(reader);
        if (!inner) {
            return std::nullopt;
        }
        if constexpr (Optional<T>::value) {
            // Wrapping in T first makes the outer result hold a value, so a present optional stays
            // distinct from nothing read.
            return T(std::move(*inner));
        } else {
            return Pointer<T>::Make(std::move(*inner));
        }
    } else {
        switch (token) {
            case JsonToken::ObjectStart:
                if (reader.Depth() > max_nesting_depth) {
                    ImportTooDeep(TypeName<T>());
                }
                return ReadObject<T>(reader);
            case JsonToken::ArrayStart:
                if (reader.Depth() > max_nesting_depth) {
                    ImportTooDeep(TypeName<T>());
                }
                return ReadArray<T>(reader);
            case JsonToken::Null:
                // Null into a class type gives nothing, and the caller stores a default value:
                // [null] read into a list of strings gives one empty string. Numbers, bool and
                // enumerations throw instead.
                if constexpr (std::is_class_v<T>) {
                    return std::nullopt;
                } else {
                    throw JsonException("Can't assign null to an Instance of type " +
                                        TypeName<T>());
                }
            case JsonToken::Int:
            case JsonToken::Long:
            case JsonToken::Float:
            case JsonToken::Double:
            case JsonToken::String:
            case JsonToken::Boolean:
                return ReadScalar<T>(reader.Value());
            default:
                return std::nullopt;
        }
    }
}

template <class T>
std::optional<T> JsonMapper::ReadObject(JsonReader& reader) {
    using namespace mapping;
    if constexpr (Map<T>::value) {
        using Element = typename Map<T>::Value;
        T map;
        while (reader.Read() && reader.Token() == JsonToken::PropertyName) {
            // The key is converted before ReadValue moves the reader on and replaces its current
            // value.
            auto key = ReadKey<typename Map<T>::Key>(reader.Value().template Get<std::string>());
            std::optional<Element> element = ReadValue<Element>(reader);
            // The last of several equal keys wins, and a null element is stored as a default
            // Element.
            map.insert_or_assign(std::move(key), element ? std::move(*element) : Element{});
        }
        return map;
    } else {
        static_assert(std::is_default_constructible_v<T>,
                      "types read from objects need a constructor without parameters");
        const ObjectMetadata& metadata = GetObjectMetadata<T>();
        // Members that the text does not mention keep what the default constructor gave them.
        T object{};
        while (reader.Read() && reader.Token() == JsonToken::PropertyName) {
            // The name is used only for the lookup and the error, both before the reader moves on
            // to the member's value.
            const std::string& name = reader.Value().template Get<std::string>();
            auto member = metadata.properties.find(name);
            if (member != metadata.properties.end()) {
                // Must consume exactly one value, so that the next Read lands on a property name
                // or the end of the object. SkipValue does the same for unknown names.
                member->second.Read(&object, reader);
            } else if (!reader.SkipNonMembers()) {
                NoProperty(TypeName<T>(), name);
            } else {
                SkipValue(reader);
            }
        }
        return object;
    }
}

template <class T>
std::optional<T> JsonMapper::ReadArray(JsonReader& reader) {
    using namespace mapping;
    if constexpr (List<T>::value) {
        using Element = typename List<T>::Element;
        T list;
        while (true) {
            std::optional<Element> element = ReadValue<Element>(reader);
            // An empty result alone does not end the list: in [1,null] read into optionals, null
            // gives nothing while the token is Null, so an empty element is added. The token alone
            // is not enough either: after the inner list of [[]] it is ArrayEnd, but an element
            // was returned and must be kept.
            if (!element &&
                (reader.Token() == JsonToken::ArrayEnd || reader.Token() == JsonToken::None)) {
                return list;
            }
            list.push_back(element ? std::move(*element) : Element{});
        }
    } else {
        throw JsonException("Type " + TypeName<T>() + " can't act as an array");
    }
}

// Tries in turn the same type, an importer, a number for an enumeration, and a conversion of the
// record from the value. Reading 300 into uint8_t finds an int32_t, so the first step fails; the
// importer then throws, and the error is reported.
template <class T>
std::optional<T> JsonMapper::ReadScalar(const JVariant& value) {
    std::optional<T> direct = std::visit(
        [](const auto& payload) -> std::optional<T> {
            if constexpr (std::is_same_v<std::decay_t<decltype(payload)>, T>) {
                // An exact match wins before importers are looked up, so an importer from a type
                // to itself is not called.
                return payload;
            } else {
                return std::nullopt;
            }
        },
        value.Data());
    if (direct) {
        return direct;
    }
    if (ImporterFunc importer = FindImporter(ValueType(value), typeid(T))) {
        try {
            return std::any_cast<T>(importer(value));
        } catch (const std::out_of_range&) {
            // Out of the target's range.
            CantAssign(value, TypeName<T>());
        }
    }
    // A value whose type has a registered importer does not get this far, so an importer from
    // std::string can map names to enumerators. Without one, only whole numbers are accepted.
    if constexpr (std::is_enum_v<T>) {
        if (value.Is<int32_t>()) {
            return static_cast<T>(value.Get<int32_t>());
        }
        if (value.Is<int64_t>()) {
            return static_cast<T>(value.Get<int64_t>());
        }
        if (value.Is<uint64_t>()) {
            return static_cast<T>(value.Get<uint64_t>());
        }
    }
    if constexpr (std::is_class_v<T>) {
        // A conversion of the record from the value's type.
        std::optional<T> converted = std::visit(
            [](const auto& payload) -> std::optional<T> {
                using V = std::decay_t<decltype(payload)>;
                // Only implicit conversions count: a record with a non-explicit constructor from
                // std::string can be read from a JSON string, while an explicit constructor is not
                // considered.
                if constexpr (std::is_convertible_v<const V&, T> &&
                              !std::is_same_v<V, JVariant::List> && !std::is_same_v<V, JTokenPtr>) {
                    return T(payload);
                } else {
                    return std::nullopt;
                }
            },
            value.Data());
        if (converted) {
            return converted;
        }
    }
    CantAssign(value, TypeName<T>());
}

// Reverses KeyText under the same culture. For enumerations and integers the trait is chosen
// before its type is taken, because std::underlying_type must not be evaluated for a type that is
// not an enumeration.
template <class K>
K JsonMapper::ReadKey(const std::string& name) {
    if constexpr (std::is_same_v<K, std::string>) {
        return name;
    } else if constexpr (std::is_enum_v<K> || std::is_integral_v<K>) {
        using Number = std::conditional_t<std::is_enum_v<K>, std::underlying_type<K>,
                                          std::type_identity<K>>::type;
        std::optional<int64_t> number = JsonCulture::Current().ParseInt64(name);
        // Text that is no whole number and a number outside the key type fail alike: "300" is
        // refused for a uint8_t key.
        if (!number || !std::in_range<Number>(*number)) {
            CantAssign(JVariant(name), TypeName<K>());
        }
        return static_cast<K>(*number);
    } else {
        static_assert(std::is_floating_point_v<K>, "map keys are text, numbers or enumerations");
        std::optional<double> number = JsonCulture::Current().ParseDouble(name);
        if (!number) {
            CantAssign(JVariant(name), TypeName<K>());
        }
        return static_cast<K>(*number);
    }
}

// The closures capture only the pointer to member and get the object at each call, so one
// description serves all objects of T. The untyped pointer passed in must point to a T.
template <class T>
template <class M>
void JsonMembers<T>::Field(std::string name, M T::* field) {
    PropertyMetadata member;
    member.Name = std::move(name);
    member.IsField = true;
    member.Type = typeid(M);
    member.Write = [field](const void* object, JsonWriter& writer, int depth) {
        JsonMapper::WriteValue(static_cast<const T*>(object)->*field, writer, depth);
    };
    member.Read = [field](void* object, JsonReader& reader) {
        std::optional<M> value = JsonMapper::ReadValue<M>(reader);
        // Null replaces the field with a default M, even where the constructor of T had set
        // something else; a field absent from the text is not touched.
        static_cast<T*>(object)->*field = value ? std::move(*value) : M{};
    };
    _fields.push_back(std::move(member));
}

// Either accessor may be nullptr, which makes the property write-only or read-only. The choice is
// made at compile time, so no call through a missing accessor is ever generated.
template <class T>
template <class Getter, class Setter>
void JsonMembers<T>::Property(std::string name, Getter getter, Setter setter) {
    using M = typename mapping::PropertyType<Getter, Setter, T>::Type;
    constexpr bool readable = !std::is_null_pointer_v<Getter>;
    constexpr bool writable = !std::is_null_pointer_v<Setter>;
    PropertyMetadata member;
    member.Name = std::move(name);
    member.IsField = false;
    member.Type = typeid(M);
    member.CanRead = readable;
    member.CanWrite = writable;
    if constexpr (readable) {
        member.Write = [getter](const void* object, JsonWriter& writer, int depth) {
            JsonMapper::WriteValue<M>((static_cast<const T*>(object)->*getter)(), writer, depth);
        };
    }
    // Set even without a setter: if the value were left unread, the loop in ReadObject would meet
    // it where it expects a property name and stop early. The value is still converted, so one of
    // the wrong type throws for a read-only property too.
    member.Read = [setter](void* object, JsonReader& reader) {
        std::optional<M> value = JsonMapper::ReadValue<M>(reader);
        if constexpr (writable) {
            (static_cast<T*>(object)->*setter)(value ? std::move(*value) : M{});
        } else {
            (void)setter;  // read-only members still consume their value
        }
    };
    _properties.push_back(std::move(member));
}

// Properties come before fields whatever the order in which the description added them, and
// records are written in this order.
template <class T>
std::vector<PropertyMetadata> JsonMembers<T>::Members() const {
    std::vector<PropertyMetadata> members = _properties;
    members.insert(members.end(), _fields.begin(), _fields.end());
    return members;
}

}  // namespace tabby
