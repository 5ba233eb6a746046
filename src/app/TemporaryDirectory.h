#pragma once

#include <filesystem>

namespace tabby {

// A new empty directory under the system's temporary directory, removed with
// everything in it when this goes. Tools run in one so that they neither read
// nor change the player's profile and saved round, and play the same way on
// every machine.
class TemporaryDirectory {
public:
    // Throws std::runtime_error when no directory can be made.
    TemporaryDirectory();
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

}  // namespace tabby
