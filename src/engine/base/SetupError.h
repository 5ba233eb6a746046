#pragma once

#include <stdexcept>

namespace tabby {

// Setup that can fail (a store, the window, a sound or video device) is a static
// `Open(...)` that returns the ready object or throws this, never a constructor
// that half-works. The message names what failed and what the player can do about
// it; a caller that can go on without the part (sound) catches it and logs it.
class SetupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace tabby
