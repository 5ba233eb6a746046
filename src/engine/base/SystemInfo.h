#pragma once

#include <string>

namespace tabby {

// Facts about the machine the game runs on.
class SystemInfo {
public:
    // 32 lower-case hexadecimal digits that stay the same on this machine: the MD5
    // of its machine id. Where the machine has none, a random value drawn once per
    // process (callers that need it to last keep it themselves).
    static std::string DeviceUniqueIdentifier();
};

}  // namespace tabby
