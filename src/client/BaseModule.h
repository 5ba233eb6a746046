#pragma once

#include <functional>

namespace tabby {

// A service module of the client (advertising, analytics, login, ...). The client
// calls the three steps in its module order; see Client.
class BaseModule {
public:
    using Done = std::function<void()>;

    virtual ~BaseModule() = default;

    // Starts the module's initialisation. The module calls `cb` exactly once when
    // it is done: at once, or later from a platform answer. The next module's
    // Init waits for it.
    virtual void Init(Done cb) = 0;
    // Called once every module has finished Init.
    virtual void Ready() = 0;
    // Called when the client is destroyed.
    virtual void Destroy() = 0;
};

}  // namespace tabby
