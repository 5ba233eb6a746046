#pragma once

#include <filesystem>

namespace tabby {

// Where the game keeps its data and finds its shipped files.
class Paths {
public:
    // The persistent data directory, created on first use: --data-dir, else
    // $TABBY_DATA_DIR, else $XDG_DATA_HOME/tabby-rows, else ~/.local/share/tabby-rows.
    static std::filesystem::path DataDir();
    // Throws std::invalid_argument for an empty path, as an empty
    // $TABBY_DATA_DIR is not taken either.
    static void SetDataDir(std::filesystem::path dir);
    // The shipped assets: $TABBY_ASSETS_DIR, else share/tabby-rows/assets of an
    // installed game, else the assets folder of the build.
    static std::filesystem::path AssetsDir();
    // The files the build makes from the assets (sounds, the encrypted client
    // configuration): $TABBY_GENERATED_DIR, else share/tabby-rows/generated of
    // an installed game, else the build's "generated" folder.
    static std::filesystem::path GeneratedDir();
};

}  // namespace tabby
