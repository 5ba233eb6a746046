#pragma once

#include <memory>

namespace tabby {

class JObject;

// A record that can describe itself as a JSON object.
class IToJson {
public:
    virtual ~IToJson() = default;
    virtual std::shared_ptr<JObject> ToJson() const = 0;
};

}  // namespace tabby
