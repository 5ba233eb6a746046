#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/Crypto.h"
#include "engine/base/Paths.h"
#include "engine/loop/HeadlessRunner.h"
#include "engine/scene/Engine.h"

namespace tabby {

// A running engine whose built-in resources are a folder of the test's own, with
// a "DESKey" key resource, and whose generated files are an empty folder, so that
// the shipped client configuration stays out of sight.
class ClientFixture : public ::testing::Test {
protected:
    static constexpr const char* DES_KEY = "Tabby-08";
    static constexpr const char* DES_IV = "rows2026";

    void SetUp() override {
        Paths::SetDataDir(_home / ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::path generated = Paths::DataDir() / "generated";
        std::filesystem::create_directories(generated);
        setenv("TABBY_GENERATED_DIR", generated.c_str(), 1);
        UseAssets("assets");
    }
    void TearDown() override {
        unsetenv("TABBY_ASSETS_DIR");
        unsetenv("TABBY_GENERATED_DIR");
        Paths::SetDataDir(_home);
    }

    // Built-in resources from a new folder of this name, holding the key resource.
    void UseAssets(const std::string& name) {
        _assets = Paths::DataDir() / name;
        std::filesystem::create_directories(_assets);
        setenv("TABBY_ASSETS_DIR", _assets.c_str(), 1);
        WriteAsset("DESKey.txt", std::string("key=") + DES_KEY + "\niv=" + DES_IV + "\n");
    }
    void WriteAsset(const std::string& file, const std::string& bytes) {
        std::ofstream(_assets / file, std::ios::binary | std::ios::trunc) << bytes;
    }
    // The resource "ClientConfig" as the build makes it from this plain text.
    void WriteConfig(const std::string& plain) {
        WriteAsset("ClientConfig.txt",
                   Crypto::Base64Encode(Crypto::DesCbcEncrypt(plain, DES_KEY, DES_IV)));
    }

    const std::filesystem::path _home = Paths::DataDir();
    std::filesystem::path _assets;
    Engine engine;
    HeadlessRunner runner{engine};
};

}  // namespace tabby
