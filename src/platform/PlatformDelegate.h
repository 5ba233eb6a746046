#pragma once

#include <string>

namespace tabby {

// What the platform side calls back with its answers, on the game's main thread:
// the answer to one call (by the callback id that came with it) and named events
// bound to no call. Contents are JSON texts.
class PlatformDelegate {
public:
    virtual ~PlatformDelegate() = default;
    virtual void onCallback(int id, std::string content) = 0;
    virtual void onEvent(std::string evt, std::string content) = 0;
};

}  // namespace tabby
