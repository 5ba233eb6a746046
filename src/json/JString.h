#pragma once

#include "json/JValue.h"

namespace tabby {

class JString final : public JValue {
public:
    explicit JString(std::string payload = {}) : JValue(JType::String), value(std::move(payload)) {}

    JVariant Value() const override { return value; }
    bool Equals(const JToken& other) const override;
    size_t GetHashCode() const override;
    // The text itself: no quotes, no escapes.
    std::string ToString() const override { return value; }
    JTokenPtr Copy() const override;

    const std::string& AsString() const override { return value; }
    std::optional<std::string> GetString() const override { return value; }
    // "true" or "false" in any letter case, with white space around.
    bool OptBool(bool def) const override;
    int32_t OptInt(int32_t def) const override;
    int64_t OptLong(int64_t def) const override;
    float OptFloat(float def) const override;
    double OptDouble(double def) const override;
    std::string OptString(std::string_view) const override { return value; }

    void Write(JsonWriter& writer) const override;

    std::string value;
};

}  // namespace tabby
