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

}  // namespace
}  // namespace tabby
