#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/base/Random.h"

namespace tabby::fuzz {

// The process's own data folder, made at the first call and removed at exit,
// and a quiet log: inputs are read as the game reads them, on a machine where
// nothing else was stored. Built-in resources are the game's own until
// UseOwnAssets.
class FuzzHome {
public:
    static const FuzzHome& Get() {
        static const FuzzHome home;
        return home;
    }

    std::filesystem::path data;
    std::filesystem::path assets;

    // Built-in resources and generated files from empty folders of their own.
    void UseOwnAssets() const {
        setenv("TABBY_ASSETS_DIR", assets.c_str(), 1);
        setenv("TABBY_GENERATED_DIR", (_root / "generated").c_str(), 1);
    }
    // Writes one file of the own built-in resources.
    void WriteAsset(const std::string& file, std::string_view bytes) const {
        std::filesystem::create_directories((assets / file).parent_path());
        std::ofstream(assets / file, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

private:
    FuzzHome() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tabby-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        _root = pattern;
        data = _root / "data";
        assets = _root / "assets";
        std::filesystem::path generated = _root / "generated";
        for (const auto& dir : {data, assets, generated}) {
            std::filesystem::create_directories(dir);
        }
        setenv("TABBY_DATA_DIR", data.c_str(), 1);
        setenv("LANG", "C.UTF-8", 1);
        Paths::SetDataDir(data);
        Random::Seed(12345);
        Log::SetQuiet(true);
    }
    ~FuzzHome() {
        std::error_code ignored;
        std::filesystem::remove_all(_root, ignored);
    }

    std::filesystem::path _root;
};

}  // namespace tabby::fuzz
