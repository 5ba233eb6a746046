/*
 * Reads typed members out of a JSON object and throws an error with the member's path when one is
 * missing or of the wrong kind. Parse checks the raw text, parses it and wraps the root. Object
 * and Element wrap nested objects under a longer path, so that an error deep in a file still names
 * its place. The typed readers leave a missing member to Member, then check the kind before they
 * convert.
 */
#include "app/JsonFields.h"

#include <stdexcept>

#include "engine/text/JsonTextCheck.h"
#include "json/JArray.h"
#include "json/JObject.h"
#include "json/JsonException.h"

namespace tabby {

JsonFields::JsonFields(JTokenPtr object, std::string where)
    : _object(std::move(object)), _where(std::move(where)) {}

JsonFields JsonFields::Parse(const std::string& text, const std::string& source) {
    // The JSON reader takes a number beyond its range for 0: the file would say
    // something else than what is played.
    if (std::string fault = JsonTextCheck::Fault(text, MAX_BYTES, MAX_DEPTH); !fault.empty()) {
        throw std::runtime_error(source + ": " + fault);
    }
    JTokenPtr root;
    try {
        root = JToken::Parse(text);
    } catch (const JsonException& e) {
        throw std::runtime_error(source + ": not valid JSON: " + e.what());
    }
    if (root == nullptr || !root->IsObject()) {
        throw std::runtime_error(source + ": expected a JSON object");
    }
    return JsonFields(root, source + ":");
}

std::string JsonFields::Path(const std::string& member) const {
    // The root's name ends in a colon, which is how it is told from a nested one: "a.json:" gives
    // "a.json: turns", and "a.json: turns[2]" gives "a.json: turns[2].press". The name must not be
    // empty, because back() needs a character.
    return _where.back() == ':' ? _where + " " + member : _where + "." + member;
}

void JsonFields::Fail(const std::string& member, const std::string& expected) const {
    throw std::runtime_error(Path(member) + ": expected " + expected);
}

void JsonFields::AllowOnly(std::initializer_list<const char*> known) const {
    // Stops at the first unknown key. A known member that is absent goes unnoticed here and is
    // reported by the reader that asks for it.
    for (const std::string& key : _object->AsObject()->Keys()) {
        bool found = false;
        std::string names;
        for (const char* name : known) {
            found = found || key == name;
            names += names.empty() ? name : std::string(", ") + name;
        }
        if (!found) {
            throw std::runtime_error(Path(key) + ": unknown member (known: " + names + ")");
        }
    }
}

bool JsonFields::Has(const std::string& member) const {
    return !_object->At(member)->IsNone();
}

JTokenPtr JsonFields::Member(const std::string& member) const {
    JTokenPtr value = _object->At(member);
    if (value->IsNone()) {
        throw std::runtime_error(Path(member) + ": missing");
    }
    return value;
}

double JsonFields::Number(const std::string& member) const {
    JTokenPtr value = Member(member);
    if (!value->IsNumber()) {
        Fail(member, "a number");
    }
    return value->AsDouble();
}

std::int64_t JsonFields::Whole(const std::string& member, std::int64_t low,
                               std::int64_t high) const {
    JTokenPtr value = Member(member);
    std::string range =
        "a whole number from " + std::to_string(low) + " to " + std::to_string(high);
    if (!value->IsNumber()) {
        Fail(member, range);
    }
    double number = value->AsDouble();
    // The range is tested before the cast, because casting a double that the integer type cannot
    // hold is undefined. The cast back then finds fractions: 2.5 becomes 2, which differs from
    // 2.5.
    if (!(number >= static_cast<double>(low) && number <= static_cast<double>(high)) ||
        number != static_cast<double>(static_cast<std::int64_t>(number))) {
        Fail(member, range);
    }
    return static_cast<std::int64_t>(number);
}

bool JsonFields::Bool(const std::string& member) const {
    JTokenPtr value = Member(member);
    if (!value->IsBool()) {
        Fail(member, "true or false");
    }
    return value->AsBool();
}

std::string JsonFields::Text(const std::string& member) const {
    JTokenPtr value = Member(member);
    if (!value->IsString()) {
        Fail(member, "a text");
    }
    return value->AsString();
}

std::shared_ptr<JArray> JsonFields::Array(const std::string& member) const {
    JTokenPtr value = Member(member);
    if (!value->IsArray()) {
        Fail(member, "an array");
    }
    return value->AsArray();
}

JsonFields JsonFields::Object(const std::string& member) const {
    JTokenPtr value = Member(member);
    if (!value->IsObject()) {
        Fail(member, "an object");
    }
    return JsonFields(value, Path(member));
}

JsonFields JsonFields::Element(const std::string& member, int index) const {
    JTokenPtr value = Array(member)->At(index);
    // The path carries the index, which Fail would leave out, so the error is thrown here
    // directly.
    std::string path = Path(member) + "[" + std::to_string(index) + "]";
    if (!value->IsObject()) {
        throw std::runtime_error(path + ": expected an object");
    }
    return JsonFields(value, path);
}

}  // namespace tabby
