#include "engine/base/Paths.h"

#include <cstdlib>
#include <optional>
#include <stdexcept>

namespace tabby {

namespace {

std::optional<std::filesystem::path>& ChosenDataDir() {
    static std::optional<std::filesystem::path> dir;
    return dir;
}

// The directory last made sure of. Every store call asks for the data
// directory, so it is created once rather than looked up on disk each time.
std::optional<std::filesystem::path>& CreatedDataDir() {
    static std::optional<std::filesystem::path> dir;
    return dir;
}

// The game's own folder among the user's data.
std::filesystem::path UsersDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::filesystem::path(xdg) / "tabby-rows";
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home != nullptr ? home : ".") / ".local/share/tabby-rows";
}

std::filesystem::path DefaultDataDir() {
    if (const char* dir = std::getenv("TABBY_DATA_DIR"); dir != nullptr && *dir != '\0') {
        return dir;
    }
    return UsersDataDir();
}

// The profile, the account's stored login and the logs are the player's alone:
// the folder the game makes, and its own folder among the user's data however
// it was made, open to the user only. A folder someone else chose and made
// keeps its permissions.
void MakeDataDir(const std::filesystem::path& dir) {
    std::error_code ignored;
    bool made = std::filesystem::create_directories(dir, ignored);
    if (made || dir == UsersDataDir()) {
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace, ignored);
    }
}

// An installed game keeps its shipped files in share/tabby-rows beside the
// bin folder it runs from, wherever the prefix is; a game run from its build
// has none there. None when the program's place cannot be read.
std::optional<std::filesystem::path> InstalledShare() {
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return std::nullopt;
    }
    std::filesystem::path share = program.parent_path().parent_path() / "share" / "tabby-rows";
    return std::filesystem::is_directory(share, error) ? std::optional(share) : std::nullopt;
}

std::filesystem::path InstalledOr(const char* variable, const char* folder, const char* built) {
    if (const char* dir = std::getenv(variable); dir != nullptr && *dir != '\0') {
        return dir;
    }
    // Asked for at every resource load: the program does not move while it runs.
    static const std::optional<std::filesystem::path> share = InstalledShare();
    return share ? *share / folder : std::filesystem::path(built);
}

}  // namespace

std::filesystem::path Paths::DataDir() {
    auto& dir = ChosenDataDir();
    if (!dir) {
        dir = DefaultDataDir();
    }
    if (CreatedDataDir() != dir) {
        MakeDataDir(*dir);
        CreatedDataDir() = dir;
    }
    return *dir;
}

void Paths::SetDataDir(std::filesystem::path dir) {
    if (dir.empty()) {
        throw std::invalid_argument(
            "The data directory cannot be an empty path (that would be the current directory): "
            "give a folder");
    }
    ChosenDataDir() = std::move(dir);
    // Set again, the same folder may have been removed meanwhile.
    CreatedDataDir().reset();
}

std::filesystem::path Paths::AssetsDir() {
    return InstalledOr("TABBY_ASSETS_DIR", "assets", TABBY_ASSETS_DIR);
}

std::filesystem::path Paths::GeneratedDir() {
    return InstalledOr("TABBY_GENERATED_DIR", "generated", TABBY_GENERATED_DIR);
}

}  // namespace tabby
