#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tabby {

// Whole-file reads and the one crash-safe way to replace a file's content.
class AtomicFile {
public:
    // The bytes go to a file beside `file` (its name and ".new") that then takes
    // its place: a program killed or a disk full while writing leaves the old
    // file whole, where a file rewritten in place would have lost its content.
    // False when the file kept what it held; nothing is left beside it then.
    [[nodiscard]] static bool Write(const std::filesystem::path& file, std::string_view bytes);
    // The whole content; none when the file cannot be opened.
    static std::optional<std::string> Read(const std::filesystem::path& file);
};

}  // namespace tabby
