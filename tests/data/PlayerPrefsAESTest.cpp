/*
 * Checks preferences that are stored under hashed keys with encrypted values. Each test gets its
 * own data directory and a key file written by the fixture, then sets and reads values through
 * PlayerPrefsAES. Some tests also look into, or write to, the plain PreferenceStore underneath, to
 * see what is really stored or to plant a value that cannot be decrypted. The environment variable
 * and the data directory are shared by the whole process, so the fixture puts them back after each
 * test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "data/PlayerPrefsAES.h"
#include "engine/base/Paths.h"
#include "engine/scene/Engine.h"
#include "engine/store/PreferenceStore.h"

namespace tabby {
namespace {

// Known answers from the openssl command line:
//   printf 'lang' | openssl md5 -r
//   { printf 'zh'; head -c 14 /dev/zero; } | openssl enc -aes-128-cbc -nopad
//       -K 30313233343536373839616263646566 -iv 66656463626139383736353433323130 | base64
// with key "0123456789abcdef" and IV "fedcba9876543210" as below.
constexpr const char* LANG_KEY_MD5 = "7572559ca86e781ba8fe8073a0b725c6";
constexpr const char* ZH_CIPHER = "nBaAv9IcAB4RIM0L96XNXA==";

class PlayerPrefsAESTest : public ::testing::Test {
protected:
    // Each test starts with no preferences, also when the tests share one process.
    void SetUp() override {
        // The directory is named after the running test. It has to be set before the assets path
        // below is built from it.
        Paths::SetDataDir(_home / ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::path assets = Paths::DataDir() / "assets";
        std::filesystem::create_directories(assets);
        std::ofstream(assets / "AESKey.txt") << "key=0123456789abcdef\niv=fedcba9876543210\n";
        setenv("TABBY_ASSETS_DIR", assets.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("TABBY_ASSETS_DIR");
        Paths::SetDataDir(_home);
    }

    // Initialised when the fixture is constructed, before SetUp moves the data directory, so it
    // holds the path that TearDown restores.
    const std::filesystem::path _home = Paths::DataDir();
    Engine _engine;
};

TEST_F(PlayerPrefsAESTest, StoresHashedKeysAndEncryptedValues) {
    PlayerPrefsAES::SetString("lang", "zh");
    PreferenceStore& prefs = PreferenceStore::Default();
    // The readable key must not appear in the store; the value is found under the key's MD5
    // instead.
    EXPECT_FALSE(prefs.HasKey("lang"));
    EXPECT_EQ(prefs.GetString(LANG_KEY_MD5), ZH_CIPHER);
    EXPECT_EQ(PlayerPrefsAES::GetString("lang"), "zh");
    EXPECT_TRUE(PlayerPrefsAES::HasKey("lang"));
}

TEST_F(PlayerPrefsAESTest, RoundTripsTextOfAnyLength) {
    // The lengths include one byte, exactly one 16-byte AES block, and a longer text with
    // multi-byte characters. Reading with a default of "default" makes a failed read show up as a
    // wrong value.
    for (const std::string value : {"", "a", "0123456789abcdef", "账号 KLPass_Username 用户名 ✓"}) {
        PlayerPrefsAES::SetString("KLPass_Username", value);
        EXPECT_EQ(PlayerPrefsAES::GetString("KLPass_Username", "default"), value);
    }
}

TEST_F(PlayerPrefsAESTest, MissingOrUnreadableValuesYieldTheDefault) {
    EXPECT_EQ(PlayerPrefsAES::GetString("UDID", "none"), "none");
    EXPECT_FALSE(PlayerPrefsAES::HasKey("UDID"));
    PreferenceStore::Default().SetString(LANG_KEY_MD5, "not base64!");
    EXPECT_EQ(PlayerPrefsAES::GetString("lang", "fallback"), "fallback");
    PreferenceStore::Default().SetString(LANG_KEY_MD5, "YWJj");  // 3 bytes: no whole block
    EXPECT_EQ(PlayerPrefsAES::GetString("lang", "fallback"), "fallback");
    // Deleting takes the readable key and removes the entry stored under its hash, even though the
    // value there cannot be decrypted.
    PlayerPrefsAES::DeleteKey("lang");
    EXPECT_FALSE(PreferenceStore::Default().HasKey(LANG_KEY_MD5));
}

TEST_F(PlayerPrefsAESTest, AMalformedKeyResourceIsAClearError) {
    // Opening the stream replaces the good key file that SetUp wrote. The key is now 5 characters
    // long instead of 16.
    std::ofstream(Paths::DataDir() / "assets" / "AESKey.txt") << "key=short\niv=fedcba9876543210\n";
    try {
        PlayerPrefsAES::SetString("lang", "en");
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(),
                     "the key resource \"AESKey\" needs lines key= and iv= of 16 characters each");
    }
    std::filesystem::remove(Paths::DataDir() / "assets" / "AESKey.txt");
    EXPECT_THROW(PlayerPrefsAES::SetString("lang", "en"), std::runtime_error);
    // Neither failed write may leave an entry behind, and asking for a key must not throw although
    // the key file is gone.
    EXPECT_FALSE(PlayerPrefsAES::HasKey("lang"));
}

}  // namespace
}  // namespace tabby
