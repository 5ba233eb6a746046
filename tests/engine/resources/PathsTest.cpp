/*
 * Checks that setting an empty data directory throws std::invalid_argument and that the directory
 * in force before is kept.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/resources/Paths.h"

namespace tabby {
namespace {

TEST(PathsTest, AnEmptyDataDirectoryIsRefusedAndTheChosenOneKept) {
    const std::filesystem::path chosen = Paths::DataDir();
    EXPECT_THROW(Paths::SetDataDir(""), std::invalid_argument);
    EXPECT_EQ(Paths::DataDir(), chosen);
}

}  // namespace
}  // namespace tabby
