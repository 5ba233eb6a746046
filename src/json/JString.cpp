/*
 * Gives a JSON string token its equality, its hash and its readings as other types. Equality and
 * hash rest on the text alone. The Opt conversions look inside that text: OptBool parses it here,
 * while the numeric ones ask the current JsonCulture and turn an empty result into the caller's
 * default.
 */
#include "json/JString.h"

#include <functional>

#include "json/JsonCulture.h"
#include "json/JsonWriter.h"

namespace tabby {

namespace {

// The range covers codes 9 to 13, whatever the locale.
bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Folds A to Z in `text` only, so `lower` must already be in lower case.
bool EqualsIgnoringCase(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size()) {
        return false;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != lower[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

// The cast gives null for another class, so the string "1" never equals a number; names are not
// compared.
bool JString::Equals(const JToken& other) const {
    const auto* same = dynamic_cast<const JString*>(&other);
    return same != nullptr && same->value == value;
}

size_t JString::GetHashCode() const {
    return std::hash<std::string>()(value);
}

JTokenPtr JString::Copy() const {
    return std::make_shared<JString>(value);
}

// Trims a view and leaves the payload as it is: " True\n" gives true, while "" and "1" give `def`.
bool JString::OptBool(bool def) const {
    std::string_view text = value;
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    if (EqualsIgnoringCase(text, "true")) {
        return true;
    }
    if (EqualsIgnoringCase(text, "false")) {
        return false;
    }
    return def;
}

int32_t JString::OptInt(int32_t def) const {
    return JsonCulture::Current().ParseInt32(value).value_or(def);
}

int64_t JString::OptLong(int64_t def) const {
    return JsonCulture::Current().ParseInt64(value).value_or(def);
}

float JString::OptFloat(float def) const {
    return JsonCulture::Current().ParseSingle(value).value_or(def);
}

double JString::OptDouble(double def) const {
    return JsonCulture::Current().ParseDouble(value).value_or(def);
}

void JString::Write(JsonWriter& writer) const {
    writer.Write(std::string_view(value));
}

}  // namespace tabby
