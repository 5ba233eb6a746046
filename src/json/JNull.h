/*
 * A token without a value of its own: equality looks at the type alone, the hash is constant, and
 * a copy starts without a name.
 */
#pragma once

#include "json/JToken.h"

namespace tabby {

// The JSON literal null.
class JNull final : public JToken {
public:
    JNull() : JToken(JType::Null) {}

    bool Equals(const JToken& other) const override { return other.Type() == JType::Null; }
    size_t GetHashCode() const override { return 0; }
    std::string ToString() const override { return "null"; }
    JTokenPtr Copy() const override { return std::make_shared<JNull>(); }
    void Write(JsonWriter& writer) const override;
};

}  // namespace tabby
