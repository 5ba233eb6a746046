#pragma once

#include <stdexcept>

namespace tabby {

// A failure of the save store or the preference store: a file that cannot be
// read or written, or a stored value of another type than the one asked for.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace tabby
