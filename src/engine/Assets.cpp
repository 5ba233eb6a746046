/*
 * Turns a resource path into an existing file, trying the shipped folder first and the generated
 * one second. All extensions are tried in one folder before the next, so a shipped file wins over
 * a generated one even with a later extension. Empty, absolute and ".." paths are refused before
 * the disk is touched.
 */
#include "engine/Assets.h"

#include <cstdlib>
#include <string>

#include "engine/Paths.h"

#ifndef TABBY_GENERATED_DIR
#define TABBY_GENERATED_DIR ""
#endif

namespace tabby {

namespace {

bool IsSafeRelative(const std::filesystem::path& path) {
    if (path.empty() || path.is_absolute()) {
        return false;
    }
    for (const auto& part : path) {
        // Whole path parts are compared, so a name such as "a..b" still passes.
        if (part == "..") {
            return false;
        }
    }
    return true;
}

}  // namespace

std::filesystem::path Assets::GeneratedDir() {
    if (const char* dir = std::getenv("TABBY_GENERATED_DIR"); dir != nullptr && *dir != '\0') {
        return dir;
    }
    return TABBY_GENERATED_DIR;
}

std::optional<std::filesystem::path> Assets::Find(std::string_view path,
                                                  std::initializer_list<std::string_view> extensions) {
    std::filesystem::path relative{std::string(path)};
    if (!IsSafeRelative(relative)) {
        return std::nullopt;
    }
    // With an error_code, a candidate that cannot be examined counts as not found instead of
    // throwing.
    std::error_code error;
    for (const auto& root : {Paths::AssetsDir(), GeneratedDir()}) {
        if (root.empty()) {
            continue;
        }
        for (std::string_view extension : extensions) {
            std::filesystem::path candidate = root / relative;
            // Appends to the name as it stands: "a.b" becomes "a.b.wav", where replace_extension
            // would give "a.wav".
            candidate += std::string(extension);
            if (std::filesystem::is_regular_file(candidate, error)) {
                return candidate;
            }
        }
    }
    return std::nullopt;
}

}  // namespace tabby
