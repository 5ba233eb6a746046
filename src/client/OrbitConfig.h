#pragma once

#include <memory>
#include <string>

#include "json/JObject.h"

namespace tabby {

// What the Orbit service is told about this installation in the first upload of
// every session. Each value is read again at every use.
class OrbitConfig {
public:
    virtual ~OrbitConfig() = default;

    virtual std::string AppID() const = 0;
    virtual std::string UDID() const = 0;
    virtual std::string PkgType() const = 0;
    virtual std::string PkgVersion() const = 0;
    virtual std::shared_ptr<JObject> DeviceInfo() const = 0;
};

}  // namespace tabby
