#include "engine/resources/Paths.h"

#include <cstdlib>
#include <optional>

namespace tabby {

namespace {

std::optional<std::filesystem::path>& ChosenDataDir() {
    static std::optional<std::filesystem::path> dir;
    return dir;
}

std::filesystem::path DefaultDataDir() {
    if (const char* dir = std::getenv("TABBY_DATA_DIR"); dir != nullptr && *dir != '\0') {
        return dir;
    }
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::filesystem::path(xdg) / "tabby-rows";
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home != nullptr ? home : ".") / ".local/share/tabby-rows";
}

}  // namespace

std::filesystem::path Paths::DataDir() {
    auto& dir = ChosenDataDir();
    if (!dir) {
        dir = DefaultDataDir();
    }
    std::error_code ignored;
    std::filesystem::create_directories(*dir, ignored);
    return *dir;
}

void Paths::SetDataDir(std::filesystem::path dir) {
    ChosenDataDir() = std::move(dir);
}

std::filesystem::path Paths::AssetsDir() {
    if (const char* dir = std::getenv("TABBY_ASSETS_DIR"); dir != nullptr && *dir != '\0') {
        return dir;
    }
    return TABBY_ASSETS_DIR;
}

std::filesystem::path Paths::GeneratedDir() {
    if (const char* dir = std::getenv("TABBY_GENERATED_DIR"); dir != nullptr && *dir != '\0') {
        return dir;
    }
    return TABBY_GENERATED_DIR;
}

}  // namespace tabby
