#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tabby {

// Whole-file reads and the one crash-safe way to write a file: every file the
// game writes whole goes through here.
class AtomicFile {
public:
    // The bytes go to a file beside `file` (its name and ".new"), are flushed
    // to the device, and that file then takes `file`'s place: a program killed,
    // a disk full or a power cut while writing leaves the old file whole, where
    // a file rewritten in place would have lost its content. The file is the
    // user's alone (mode 0600). False when the file kept what it held; nothing
    // is left beside it then.
    [[nodiscard]] static bool Write(const std::filesystem::path& file, std::string_view bytes);
    // As Write, for a file that is never replaced once there (a copy of a
    // download that another run of the game may be making at the same time):
    // false when it could not be written or another file took the name first,
    // which is kept.
    [[nodiscard]] static bool Create(const std::filesystem::path& file, std::string_view bytes);
    // Adds `line` at the end of an append-only log (the game's log, its
    // statistics) in one write: a program killed meanwhile tears at most the
    // last line, which nothing of the game reads back. When the file would
    // grow past `limit` bytes it first becomes `<file>.1`, in place of the one
    // before, so the two keep about twice the limit at most. False when the
    // line could not be written whole.
    static bool Append(const std::filesystem::path& file, std::string_view line, size_t limit);
    // The whole content; none when the file cannot be opened.
    static std::optional<std::string> Read(const std::filesystem::path& file);
};

}  // namespace tabby
