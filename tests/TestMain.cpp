#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "ChildRole.h"
#include "engine/base/Paths.h"
#include "engine/base/Random.h"
#include "engine/time/TimeUtil.h"

namespace {

// Every test starts as CTest starts it, in a process of its own: with a data
// directory nobody wrote to, the same random seed and the system's clock. A whole test program run
// at once then gives each test a fresh folder of its own too.
class FreshStart : public ::testing::EmptyTestEventListener {
public:
    explicit FreshStart(std::filesystem::path root) : _root(std::move(root)) {}

    void OnTestStart(const ::testing::TestInfo& /*test*/) override {
        std::filesystem::path dir = _root / ("test-" + std::to_string(++_started));
        std::filesystem::create_directories(dir);
        setenv("TABBY_DATA_DIR", dir.c_str(), 1);
        tabby::Paths::SetDataDir(dir);
        tabby::Random::Seed(12345);
        tabby::TimeUtil::SetNowForTest(std::nullopt);
    }

private:
    std::filesystem::path _root;
    int _started = 0;
};

}  // namespace

// The process gets a data directory of its own (a child role runs in it), the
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
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshStart(dir));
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
