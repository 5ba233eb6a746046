/*
 * Implements a JSON boolean whose equality and hash both follow the stored value, so equal tokens
 * hash alike; ToString gives a capitalised word, while Write hands the writer the bool itself.
 */
#include "json/JBool.h"

#include <functional>

#include "json/JsonWriter.h"

namespace tabby {

bool JBool::Equals(const JToken& other) const {
    const auto* same = dynamic_cast<const JBool*>(&other);
    return same != nullptr && same->value == value;
}

size_t JBool::GetHashCode() const {
    return std::hash<bool>()(value);
}

std::string JBool::ToString() const {
    return value ? "True" : "False";
}

JTokenPtr JBool::Copy() const {
    return std::make_shared<JBool>(value);
}

void JBool::Write(JsonWriter& writer) const {
    writer.Write(value);
}

}  // namespace tabby
