#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ChildRole.h"
#include "engine/base/Random.h"
#include "engine/resources/Paths.h"

// Each test process (CTest runs one per test) gets a fresh data directory, the
// same random seed and the same system language (English), whatever the machine's.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    std::string pattern = (std::filesystem::temp_directory_path() / "tabby-test-XXXXXX").string();
    char* dir = mkdtemp(pattern.data());
    if (dir == nullptr) {
        return 1;
    }
    setenv("TABBY_DATA_DIR", dir, 1);
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) {
        unsetenv(variable);
    }
    setenv("LANG", "C.UTF-8", 1);
    tabby::Paths::SetDataDir(dir);
    tabby::Random::Seed(12345);
    int result = 0;
    if (const char* role = std::getenv(tabby::CHILD_ROLE_VARIABLE)) {
        auto found = tabby::ChildRoles().find(role);
        result = found == tabby::ChildRoles().end() ? 2 : found->second();
    } else {
        result = RUN_ALL_TESTS();
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return result;
}
