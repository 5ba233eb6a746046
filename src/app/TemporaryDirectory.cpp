/*
 * Creates the directory with mkdtemp, which picks an unused name, and deletes the tree again
 * without reporting failures.
 */
#include "app/TemporaryDirectory.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>

namespace tabby {

TemporaryDirectory::TemporaryDirectory() {
    // mkdtemp writes the chosen name over the X's in this buffer, so afterwards the string is the
    // real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "tabbyrows-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary directory " + pattern + ": " +
                                 std::strerror(errno));
    }
    _path = pattern;
}

TemporaryDirectory::~TemporaryDirectory() {
    // With an error code remove_all reports failures here instead of throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

}  // namespace tabby
