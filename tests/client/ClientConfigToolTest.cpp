/*
 * Runs the tabby-client-config program as a separate process and checks its exit code, its
 * messages and the file it writes. Each test has a folder of its own, where SetUp puts a valid key
 * file and the test adds plain.json before calling Encrypt. The output is then decrypted with the
 * game's own Crypto code, so tool and game must agree on the format.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/base/Crypto.h"

namespace tabby {
namespace {

namespace fs = std::filesystem;

class ClientConfigToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // TABBY_DATA_DIR must be set, because a path cannot be made from a null pointer.
        _dir = fs::path(std::getenv("TABBY_DATA_DIR")) /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::create_directories(_dir);
        Write("DESKey.txt", "key=Tabby-08\niv=rows2026\n");
    }

    fs::path Write(const std::string& name, const std::string& bytes) {
        // Replaces a file of the same name. The temporary stream closes at the end of the
        // statement, so the bytes are on disk before the tool starts.
        std::ofstream(_dir / name, std::ios::binary) << bytes;
        return _dir / name;
    }
    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Runs the tool on plain.json and DESKey.txt of the test's folder (paths of
    // our own, no quoting needed); its messages land in `errors`.
    int Encrypt(const std::string& output) {
        std::string command = std::string(TABBY_BINARY_DIR) + "/tabby-client-config " +
                              (_dir / "plain.json").string() + " " +
                              (_dir / "DESKey.txt").string() + " " + (_dir / output).string() +
                              " 2>" + (_dir / "errors.txt").string();
        int status = std::system(command.c_str());
        errors = Read(_dir / "errors.txt");
        // Takes the exit code out of the wait status that system returns.
        return WEXITSTATUS(status);
    }

    fs::path _dir;
    std::string errors;
};

TEST_F(ClientConfigToolTest, EncryptsThePlainTextTheSameWayEveryTime) {
    const std::string plain = "{\n  \"Version\": \"3.0\",\n  \"TVMode\": false\n}\n";
    Write("plain.json", plain);
    ASSERT_EQ(Encrypt("first.txt"), 0) << errors;
    // The folder "sub" does not exist yet; the tool has to create it.
    ASSERT_EQ(Encrypt("sub/second.txt"), 0) << errors;
    std::string text = Read(_dir / "first.txt");
    EXPECT_EQ(Read(_dir / "sub/second.txt"), text);
    auto cipher = Crypto::Base64Decode(text);
    ASSERT_TRUE(cipher);
    EXPECT_EQ(Crypto::DesCbcDecrypt(*cipher, "Tabby-08", "rows2026"), plain);
}

TEST_F(ClientConfigToolTest, RefusesWhatTheGameWouldRefuse) {
    struct Case {
        const char* name;
        const char* plain;
        const char* key;
        const char* message;
    };
    const Case cases[] = {
        {"an array", "[1, 2]", "key=Tabby-08\niv=rows2026\n", "is not a JSON object"},
        {"broken JSON", "{\"Version\": ", "key=Tabby-08\niv=rows2026\n", "plain.json: "},
        {"short key", "{}", "key=Tabby\niv=rows2026\n",
         "the key resource \"DESKey\" needs lines key= and iv= of 8 characters each"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write("plain.json", c.plain);
        Write("DESKey.txt", c.key);
        EXPECT_EQ(Encrypt("out.txt"), 1);
        EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
        // The cases share one folder, so a file left by any refused input would show here.
        EXPECT_FALSE(fs::exists(_dir / "out.txt"));
    }
}

}  // namespace
}  // namespace tabby
