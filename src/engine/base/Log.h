#pragma once

#include <cstddef>
#include <exception>
#include <filesystem>
#include <string_view>

namespace tabby {

// The engine's log: information, error and exception lines, written to stderr
// and appended to "tabby-rows.log" in the data directory. The file is kept to
// FILE_LIMIT bytes: a fuller one becomes "tabby-rows.log.1", in place of the
// one before.
class Log {
public:
    static constexpr size_t FILE_LIMIT = 1 << 20;

    static void Info(std::string_view message);
    static void Error(std::string_view message);
    static void Exception(const std::exception& error, std::string_view context = {});
    static void Exception(std::exception_ptr error, std::string_view context = {});
    static std::filesystem::path FilePath();
    // Lines no longer go to stderr (tools that print their own output use it).
    static void SetQuiet(bool quiet);
};

}  // namespace tabby
