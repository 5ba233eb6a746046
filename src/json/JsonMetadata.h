#pragma once

#include <functional>
#include <map>
#include <string>
#include <typeindex>
#include <vector>

namespace tabby {

class JsonReader;
class JsonWriter;

// One member of a described type, as the object mapper reads and writes it.
struct PropertyMetadata {
    std::string Name;
    bool IsField = true;
    std::type_index Type = typeid(void);
    bool CanRead = true;
    bool CanWrite = true;
    // Writes the member of the object at `object` at the given nesting depth.
    std::function<void(const void* object, JsonWriter& writer, int depth)> Write;
    // Reads one value into the member of the object at `object`; a member that
    // cannot be written reads the value and drops it.
    std::function<void(void* object, JsonReader& reader)> Read;
};

// How the mapper writes a type as an object: its readable members in order.
using TypeProperties = std::vector<PropertyMetadata>;

// How the mapper reads a type from an object: its members by name.
struct ObjectMetadata {
    std::map<std::string, PropertyMetadata, std::less<>> properties;
};

// Marks a member that the object mapper leaves out.
struct JsonIgnoreAttribute {};

}  // namespace tabby
