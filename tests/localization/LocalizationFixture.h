#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/LogWatch.h"
#include "engine/base/Paths.h"
#include "engine/scene/Engine.h"
#include "localization/Localization.h"
#include "localization/LocalizedDict.h"

namespace tabby {

// An engine over an assets folder of the test's own, and the log written from
// the start of the test on.
class LocalizationFixture : public ::testing::Test {
protected:
    LocalizationFixture() {
        _assets =
            Paths::DataDir() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(_assets);
        setenv("TABBY_ASSETS_DIR", _assets.c_str(), 1);
    }
    ~LocalizationFixture() override {
        unsetenv("TABBY_ASSETS_DIR");
        LocalizedDict::Ins().UnLoad();
        Localization::Init(LanguageEnum::unkonwn);
    }

    void WriteAsset(const std::string& file, const std::string& text) {
        std::filesystem::create_directories((_assets / file).parent_path());
        std::ofstream(_assets / file, std::ios::binary) << text;
    }

    // How often `text` was logged since the test began.
    int Logged(const std::string& text) const { return _log.Count(text); }

private:
    Engine _engine;
    std::filesystem::path _assets;
    LogWatch _log;
};

}  // namespace tabby
