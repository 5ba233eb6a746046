/*
 * Holds the part of the mapper that does not depend on the mapped type: conversion tables keyed by
 * type, the metadata caches, the shared text writer, and the wording of errors. A lookup tries the
 * registered tables first and falls back to the built-in ones, so a registered conversion
 * overrides a built-in one for the same types. The built-in tables are filled on first use and are
 * constant afterwards, so they need no lock. Functions are copied out of the registered tables,
 * and the conversions run after that lock is released.
 */
#include "json/JsonMapper.h"

#include <cxxabi.h>

#include <cstdlib>
#include <utility>

#include "json/Utf.h"

namespace tabby {

namespace {

using ExporterTable = std::unordered_map<std::type_index, JsonMapper::ExporterFunc>;
using ImporterTable =
    std::unordered_map<std::type_index,
                       std::unordered_map<std::type_index, JsonMapper::ImporterFunc>>;

// The registered tables change while other threads may be converting.
struct CustomTables {
    // Guards both tables: shared for lookups, exclusive for registering and clearing.
    std::shared_mutex mutex;
    ExporterTable exporters;
    ImporterTable importers;
};

// Created on first use, so that a registration made while other static objects are being
// initialized finds the tables ready.
CustomTables& Custom() {
    static CustomTables tables;
    return tables;
}

// The exporter gets an untyped pointer and casts it back to T, so the entry must be filed under
// exactly that type. Types below 4 bytes fit int32_t whatever their sign, as 65535 does; unsigned
// types of 4 bytes or more go out as uint64_t.
template <class T>
void AddIntegerExporter(ExporterTable& table) {
    table[typeid(T)] = [](const void* value, JsonWriter& writer) {
        T number = *static_cast<const T*>(value);
        if constexpr (std::is_signed_v<T> && sizeof(T) < 4) {
            writer.Write(static_cast<int32_t>(number));
        } else if constexpr (std::is_signed_v<T>) {
            writer.Write(static_cast<int64_t>(number));
        } else if constexpr (sizeof(T) < 4) {
            writer.Write(static_cast<int32_t>(number));
        } else {
            writer.Write(static_cast<uint64_t>(number));
        }
    };
}

// WriteValue writes int32_t and int64_t itself before it looks for an exporter, so they need no
// entry. One of long and long long is a type distinct from int64_t even where both have 64 bits,
// hence the entry for long long.
const ExporterTable& BaseExporters() {
    static const ExporterTable TABLE = [] {
        ExporterTable table;
        AddIntegerExporter<signed char>(table);
        AddIntegerExporter<unsigned char>(table);
        AddIntegerExporter<short>(table);
        AddIntegerExporter<unsigned short>(table);
        AddIntegerExporter<unsigned int>(table);
        AddIntegerExporter<unsigned long>(table);
        AddIntegerExporter<unsigned long long>(table);
        AddIntegerExporter<long long>(table);
        table[typeid(char32_t)] = [](const void* value, JsonWriter& writer) {
            writer.Write(std::string_view(Utf::Encode(*static_cast<const char32_t*>(value))));
        };
        // Written as text of one byte, not as a number. The length is given because no terminator
        // follows a single char.
        table[typeid(char)] = [](const void* value, JsonWriter& writer) {
            writer.Write(std::string_view(static_cast<const char*>(value), 1));
        };
        return table;
    }();
    return TABLE;
}

// A range-checked conversion of a whole number.
template <class From, class To>
JsonMapper::ImporterFunc Narrowing() {
    // The outer key of the table must be From, or Get throws. The result must hold exactly To,
    // because ReadScalar casts the std::any to its target type. The range check compares by value
    // across signs: 300 into uint8_t and -1 into uint64_t both throw std::out_of_range, which
    // ReadScalar turns into a JsonException. Floating targets skip the check and may round:
    // 16777217 becomes 16777216 as a float.
    return [](const JVariant& value) -> std::any {
        From number = value.Get<From>();
        if constexpr (std::is_floating_point_v<To>) {
            return static_cast<To>(number);
        } else {
            if (!std::in_range<To>(number)) {
                throw std::out_of_range("out of range");
            }
            return static_cast<To>(number);
        }
    };
}

// The outer key is the type the reader's value holds, the inner one the target. The int64_t to
// uint32_t entry serves numbers such as 3000000000, which are too large for int32_t but fit the
// target.
const ImporterTable& BaseImporters() {
    static const ImporterTable TABLE = [] {
        ImporterTable table;
        auto& fromInt = table[typeid(int32_t)];
        fromInt[typeid(uint8_t)] = Narrowing<int32_t, uint8_t>();
        fromInt[typeid(uint64_t)] = Narrowing<int32_t, uint64_t>();
        fromInt[typeid(int64_t)] = Narrowing<int32_t, int64_t>();
        fromInt[typeid(int8_t)] = Narrowing<int32_t, int8_t>();
        fromInt[typeid(int16_t)] = Narrowing<int32_t, int16_t>();
        fromInt[typeid(uint16_t)] = Narrowing<int32_t, uint16_t>();
        fromInt[typeid(uint32_t)] = Narrowing<int32_t, uint32_t>();
        fromInt[typeid(float)] = Narrowing<int32_t, float>();
        fromInt[typeid(double)] = Narrowing<int32_t, double>();
        table[typeid(int64_t)][typeid(uint32_t)] = Narrowing<int64_t, uint32_t>();
        // Accepts exactly one code point: after decoding the first, pos must be at the end of the
        // text. Empty or longer text throws std::out_of_range, like a number out of range.
        table[typeid(std::string)][typeid(char32_t)] = [](const JVariant& value) -> std::any {
            const std::string& text = value.Get<std::string>();
            size_t pos = 0;
            char32_t code = text.empty() ? 0 : Utf::Next(text, pos);
            if (text.empty() || pos != text.size()) {
                throw std::out_of_range("not one character");
            }
            return code;
        };
        return table;
    }();
    return TABLE;
}

// Uses find rather than operator[], which would insert, so a shared lock is enough for the caller.
// The function is returned by copy and stays valid after the lock is released; an empty one means
// that there is no conversion.
JsonMapper::ImporterFunc Lookup(const ImporterTable& table, std::type_index json,
                                std::type_index value) {
    auto byJson = table.find(json);
    if (byJson == table.end()) {
        return nullptr;
    }
    auto found = byJson->second.find(value);
    return found == byJson->second.end() ? nullptr : found->second;
}

}  // namespace

JsonMapper::Cache<std::vector<PropertyMetadata>>& JsonMapper::TypePropertiesCache() {
    static Cache<std::vector<PropertyMetadata>> cache;
    return cache;
}

JsonMapper::Cache<ObjectMetadata>& JsonMapper::ObjectMetadataCache() {
    static Cache<ObjectMetadata> cache;
    return cache;
}

// The copy is made under the lock, so unregistering on another thread cannot destroy an exporter
// in use, and an exporter may itself look up or register conversions without blocking on this
// lock.
JsonMapper::ExporterFunc JsonMapper::FindExporter(std::type_index type) {
    {
        CustomTables& custom = Custom();
        std::shared_lock lock(custom.mutex);
        auto found = custom.exporters.find(type);
        if (found != custom.exporters.end()) {
            return found->second;
        }
    }
    auto found = BaseExporters().find(type);
    return found == BaseExporters().end() ? nullptr : found->second;
}

JsonMapper::ImporterFunc JsonMapper::FindImporter(std::type_index json, std::type_index value) {
    ImporterFunc importer;
    {
        CustomTables& custom = Custom();
        std::shared_lock lock(custom.mutex);
        importer = Lookup(custom.importers, json, value);
    }
    return importer != nullptr ? importer : Lookup(BaseImporters(), json, value);
}

void JsonMapper::AddCustomExporter(std::type_index type, ExporterFunc exporter) {
    CustomTables& custom = Custom();
    std::unique_lock lock(custom.mutex);
    custom.exporters[type] = std::move(exporter);
}

void JsonMapper::AddCustomImporter(std::type_index json, std::type_index value,
                                   ImporterFunc importer) {
    CustomTables& custom = Custom();
    std::unique_lock lock(custom.mutex);
    custom.importers[json][value] = std::move(importer);
}

void JsonMapper::UnregisterExporters() {
    CustomTables& custom = Custom();
    std::unique_lock lock(custom.mutex);
    custom.exporters.clear();
}

void JsonMapper::UnregisterImporters() {
    CustomTables& custom = Custom();
    std::unique_lock lock(custom.mutex);
    custom.importers.clear();
}

// Reset drops whatever an earlier call left, including half-written text after an exception. The
// lock is held while the value is written and is not recursive, so an exporter must use the writer
// it is given and not call the ToJson that returns text.
std::string JsonMapper::WriteShared(const std::function<void(JsonWriter&)>& write, bool pretty) {
    static std::mutex lock;
    static JsonWriter writer;
    std::lock_guard guard(lock);
    writer.Reset();
    writer.SetPrettyPrint(pretty);
    write(writer);
    return writer.ToString();
}

void JsonMapper::ImportTooDeep(const std::string& type) {
    throw JsonException("Max allowed object depth reached while trying to import to type " + type);
}

// Consumes the next value whole and leaves the reader on its last token. For [1,[2]] the depth
// goes 1, 1, 2, 2, 1, 0; a scalar leaves it at 0, so the loop ends without another Read. Text that
// ends early stops it too.
void JsonMapper::SkipValue(JsonReader& reader) {
    if (!reader.Read()) {
        return;
    }
    int depth = 0;
    do {
        JsonToken token = reader.Token();
        if (token == JsonToken::ObjectStart || token == JsonToken::ArrayStart) {
            ++depth;
        } else if (token == JsonToken::ObjectEnd || token == JsonToken::ArrayEnd) {
            --depth;
        }
    } while (depth > 0 && reader.Read());
}

std::string JsonMapper::NumberTypeName(bool isSigned, size_t size, bool isFloat) {
    if (isFloat) {
        return size == 4 ? "Single" : "Double";
    }
    switch (size) {
        case 1:
            return isSigned ? "SByte" : "Byte";
        case 2:
            return isSigned ? "Int16" : "UInt16";
        case 4:
            return isSigned ? "Int32" : "UInt32";
        default:
            return isSigned ? "Int64" : "UInt64";
    }
}

// The demangler allocates the buffer with malloc, so it is copied and then released with free,
// which accepts null. When demangling fails, the raw name is used.
std::string JsonMapper::DemangledName(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string text = status == 0 && name != nullptr ? name : type.name();
    std::free(name);
    return text;
}

// Gives the type of the alternative held, which is what the importer tables use as their outer
// key.
std::type_index JsonMapper::ValueType(const JVariant& value) {
    return std::visit([](const auto& payload) -> std::type_index { return typeid(payload); },
                      value.Data());
}

std::string JsonMapper::ValueTypeName(const JVariant& value) {
    return std::visit(
        [](const auto& payload) -> std::string {
            using V = std::decay_t<decltype(payload)>;
            if constexpr (std::is_arithmetic_v<V> || std::is_same_v<V, std::string>) {
                return TypeName<V>();
            } else {
                return DemangledName(typeid(V));
            }
        },
        value.Data());
}

std::string JsonMapper::ValueText(const JVariant& value) {
    if (value.Is<uint64_t>()) {
        return std::to_string(value.Get<uint64_t>());
    }
    return JToken::Create(value)->ToString();
}

// Reading 300 into a uint8_t, for example, reports the value '300' of type Int32 and the target
// type Byte.
void JsonMapper::CantAssign(const JVariant& value, const std::string& target) {
    throw JsonException("Can't assign value '" + ValueText(value) + "' (type " +
                        ValueTypeName(value) + ") to type " + target);
}

void JsonMapper::NoProperty(const std::string& type, std::string_view name) {
    throw JsonException("The type " + type + " doesn't have the property '" + std::string(name) +
                        "'");
}

}  // namespace tabby
