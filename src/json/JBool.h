/*
 * A JSON boolean token whose typed getters all answer from one public field.
 */
#pragma once

#include "json/JValue.h"

namespace tabby {

class JBool final : public JValue {
public:
    explicit JBool(bool payload = false) : JValue(JType::Bool), value(payload) {}

    JVariant Value() const override { return value; }
    bool Equals(const JToken& other) const override;
    size_t GetHashCode() const override;
    // "True" or "False".
    std::string ToString() const override;
    JTokenPtr Copy() const override;

    bool AsBool() const override { return value; }
    std::optional<bool> GetBool() const override { return value; }
    // The fallback is ignored, because a boolean token always has a value; OptString ignores its
    // own in the same way.
    bool OptBool(bool) const override { return value; }
    std::string OptString(std::string_view) const override { return ToString(); }

    void Write(JsonWriter& writer) const override;

    // Writable from outside; changing it also changes Equals and GetHashCode.
    bool value;
};

}  // namespace tabby
