#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/base/Log.h"
#include "engine/resources/Paths.h"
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
        _logStart = LogText().size();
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

    // What the log got since the test began.
    std::string NewLog() const { return LogText().substr(_logStart); }
    // How often `text` was logged since the test began.
    int Logged(const std::string& text) const {
        std::string log = NewLog();
        int count = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) {
            ++count;
        }
        return count;
    }

private:
    static std::string LogText() {
        std::ifstream log(Log::FilePath());
        std::stringstream text;
        text << log.rdbuf();
        return text.str();
    }

    Engine _engine;
    std::filesystem::path _assets;
    size_t _logStart = 0;
};

}  // namespace tabby
