#pragma once

#include "json/JToken.h"

namespace tabby {

// A token with a payload: bool, number or string.
class JValue : public JToken {
public:
    // The payload as a dynamically typed value.
    virtual JVariant Value() const = 0;

    JVariant AsValue() const override { return Value(); }
    JVariant GetValue() const override { return Value(); }
    JVariant OptValue(JVariant) const override { return Value(); }

protected:
    using JToken::JToken;
};

}  // namespace tabby
