/*
 * Pins the patch version constant at -1 when there is no patch.
 */
#include <gtest/gtest.h>

#include "localization/UpdateManager.h"

namespace tabby {
namespace {

TEST(UpdateManagerTest, ThereIsNoPatch) {
    EXPECT_EQ(UpdateManager::PatchVersionCode, -1);
}

}  // namespace
}  // namespace tabby
