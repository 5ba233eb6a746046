#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "json/JToken.h"

namespace tabby {

class JArray;

// Reads the members of one JSON object of a file the user gave us. Every
// error is a std::runtime_error that names the place ("file.json: turns[2].press")
// and what was expected there.
class JsonFields {
public:
    // `where` names the object: the file, then the path to it.
    JsonFields(JTokenPtr object, std::string where);

    // A file of ours holds a few thousand members, nested a few levels.
    static constexpr size_t MAX_BYTES = 256u << 20;
    static constexpr int MAX_DEPTH = 32;

    // The parsed text, which must be an object within the bounds above, its
    // numbers within the range of a 64-bit integer or a double.
    static JsonFields Parse(const std::string& text, const std::string& source);

    [[noreturn]] void Fail(const std::string& member, const std::string& expected) const;
    // Fails on a member that is not one of `known` (a misspelt name would
    // otherwise be ignored silently).
    void AllowOnly(std::initializer_list<const char*> known) const;

    bool Has(const std::string& member) const;
    JTokenPtr Member(const std::string& member) const;
    double Number(const std::string& member) const;
    std::int64_t Whole(const std::string& member, std::int64_t low, std::int64_t high) const;
    bool Bool(const std::string& member) const;
    std::string Text(const std::string& member) const;
    std::shared_ptr<JArray> Array(const std::string& member) const;
    // The object member, or element `index` of an array member, as fields of its own.
    JsonFields Object(const std::string& member) const;
    JsonFields Element(const std::string& member, int index) const;
    // The name of a member as errors show it.
    std::string Path(const std::string& member) const;
    const std::string& Where() const { return _where; }

private:
    JTokenPtr _object;
    std::string _where;
};

}  // namespace tabby
