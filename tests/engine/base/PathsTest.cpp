#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "engine/base/Paths.h"

namespace tabby {
namespace {

TEST(PathsTest, AnEmptyDataDirectoryIsRefusedAndTheChosenOneKept) {
    const std::filesystem::path chosen = Paths::DataDir();
    EXPECT_THROW(Paths::SetDataDir(""), std::invalid_argument);
    EXPECT_EQ(Paths::DataDir(), chosen);
}

TEST(PathsTest, DataDirectorySetAgainAfterItWasRemovedIsMadeAgain) {
    const std::filesystem::path chosen = Paths::DataDir();
    const std::filesystem::path dir = chosen / "moved";
    Paths::SetDataDir(dir);
    EXPECT_TRUE(std::filesystem::is_directory(Paths::DataDir()));
    std::filesystem::remove_all(dir);
    Paths::SetDataDir(dir);
    EXPECT_TRUE(std::filesystem::is_directory(Paths::DataDir()));
    Paths::SetDataDir(chosen);
    EXPECT_EQ(Paths::DataDir(), chosen);
}

TEST(PathsTest, TheDataDirectoryTheGameMakesIsTheUsersAlone) {
    namespace fs = std::filesystem;
    const fs::path chosen = Paths::DataDir();
    const fs::path made = chosen / "new";
    const fs::path given = chosen / "given";
    fs::create_directory(given);
    fs::permissions(given, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    Paths::SetDataDir(made);
    EXPECT_EQ(fs::status(Paths::DataDir()).permissions(), fs::perms::owner_all);
    Paths::SetDataDir(given);
    EXPECT_EQ(fs::status(Paths::DataDir()).permissions(),
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec)
        << "a folder made by someone else keeps its permissions";
    Paths::SetDataDir(chosen);
}

}  // namespace
}  // namespace tabby
