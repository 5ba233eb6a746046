#pragma once

#include "json/JToken.h"

namespace tabby {

// Stands for a member or path step that does not exist; its name is what was asked for.
class JNone final : public JToken {
public:
    explicit JNone(std::string_view name = {}) : JToken(JType::None) { SetName(name); }

    bool Equals(const JToken& other) const override { return other.Type() == JType::None; }
    size_t GetHashCode() const override { return 0; }
    std::string ToString() const override { return "null"; }
    JTokenPtr Copy() const override { return std::make_shared<JNone>(); }
    // Written as null.
    void Write(JsonWriter& writer) const override;
};

}  // namespace tabby
