/*
 * Checks that preferences keep their type and value across reopening, and that whatever cannot be
 * read as the type asked for gives the default. Some tests open a file of their own, others use
 * the default store in the data directory. To tell what is in memory from what is on disk, a test
 * opens the same file a second time and reads through that.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/FileSizeLimit.h"
#include "engine/base/Paths.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/SqliteDatabase.h"

namespace tabby {
namespace {

TEST(PreferenceStoreTest, ValuesOfEachTypeSurviveReopening) {
    std::filesystem::path file = Paths::DataDir() / "test-prefs.db";
    {
        // This store is closed at the end of the block, so the reads below can only be answered
        // from the file.
        auto prefs = PreferenceStore::Open(file);
        prefs->SetString("IsFirstRestart", "IsFirstRestart");
        prefs->SetInt("count", 41);
        prefs->SetInt("count", 42);
        prefs->SetFloat("MusicVol", 0.75f);
    }
    auto prefs = PreferenceStore::Open(file);
    EXPECT_TRUE(prefs->HasKey("IsFirstRestart"));
    EXPECT_EQ(prefs->GetString("IsFirstRestart"), "IsFirstRestart");
    EXPECT_EQ(prefs->GetInt("count"), 42);
    EXPECT_EQ(prefs->GetFloat("MusicVol"), 0.75f);
}

TEST(PreferenceStoreTest, MissingKeysAndOtherTypesReadAsTheDefault) {
    PreferenceStore& prefs = PreferenceStore::Default();
    prefs.SetString("text", "12");
    prefs.SetInt("number", 12);
    EXPECT_EQ(prefs.GetString("absent", "fallback"), "fallback");
    // Kinds are not converted into each other: the text "12" is not read as the number 12, nor the
    // int as a float or a string.
    EXPECT_EQ(prefs.GetInt("text", -1), -1);
    EXPECT_EQ(prefs.GetFloat("number", 2.5f), 2.5f);
    EXPECT_EQ(prefs.GetString("number", "x"), "x");
    EXPECT_FALSE(prefs.HasKey("absent"));
}

TEST(PreferenceStoreTest, AnIntThatIsNoWholeNumberOf32BitsReadsAsTheDefault) {
    std::filesystem::path file = Paths::DataDir() / "damaged-prefs.db";
    {
        // SetInt creates the rows with the right kind; the updates below then change the value
        // alone, so only the check on the value can refuse them.
        auto prefs = PreferenceStore::Open(file);
        prefs->SetInt("real", 1);
        prefs->SetInt("wide", 1);
    }
    {
        // What a damaged or foreign file may hold under kind "int".
        auto prefs = SqliteDatabase::Open(file, "");
        SqliteDatabase::Statement(*prefs, "UPDATE prefs SET value = 1e300 WHERE key = 'real'")
            .Run();
        // 4294967296 is 2 to the power of 32. Cut to 32 bits it would read as 0, so getting 7
        // shows that the range is checked.
        SqliteDatabase::Statement(*prefs, "UPDATE prefs SET value = 4294967296 WHERE key = 'wide'")
            .Run();
    }
    auto prefs = PreferenceStore::Open(file);
    EXPECT_EQ(prefs->GetInt("real", 7), 7);
    EXPECT_EQ(prefs->GetInt("wide", 7), 7);
}

TEST(PreferenceStoreTest, DeleteKeyRemovesOnlyThatKey) {
    PreferenceStore& prefs = PreferenceStore::Default();
    prefs.SetString("O_ALIVE", "1700000000");
    prefs.SetString("O_CONFIG", "{}");
    prefs.DeleteKey("O_ALIVE");
    // Deleting a key that does not exist is no error.
    prefs.DeleteKey("never there");
    EXPECT_FALSE(prefs.HasKey("O_ALIVE"));
    EXPECT_TRUE(prefs.HasKey("O_CONFIG"));
    EXPECT_TRUE(std::filesystem::exists(Paths::DataDir() / "prefs.db"));
}

TEST(PreferenceStoreTest, ASetTheFullDiskRefusesIsKeptAndWrittenWithTheNextOne) {
    std::filesystem::path file = Paths::DataDir() / "full-prefs.db";
    auto prefs = PreferenceStore::Open(file);
    prefs->SetString("O_ALIVE", "1700000000");
    const std::string large(200'000, 'x');
    {
        // 200,000 bytes cannot fit under a limit of 65,536. The short O_ALIVE set after it stays
        // off the disk too, as the second store opened below shows, and none of the calls throws.
        FileSizeLimit full(64 * 1024);
        prefs->SetString("O_CONFIG", large);
        prefs->SetString("O_ALIVE", "1700000005");
        prefs->DeleteKey("O_SESSION");
        EXPECT_EQ(prefs->GetString("O_CONFIG"), large) << "read from memory";
        EXPECT_EQ(prefs->GetString("O_ALIVE"), "1700000005");
        auto onDisk = PreferenceStore::Open(file);
        EXPECT_FALSE(onDisk->HasKey("O_CONFIG"));
        EXPECT_EQ(onDisk->GetString("O_ALIVE"), "1700000000");
    }
    // With the limit gone at the end of the block, this unrelated set also writes the two values
    // held in memory.
    prefs->SetInt("count", 1);
    auto onDisk = PreferenceStore::Open(file);
    EXPECT_EQ(onDisk->GetString("O_CONFIG"), large);
    EXPECT_EQ(onDisk->GetString("O_ALIVE"), "1700000005");
    EXPECT_EQ(onDisk->GetInt("count"), 1);
}

}  // namespace
}  // namespace tabby
