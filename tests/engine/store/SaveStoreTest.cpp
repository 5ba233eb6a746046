/*
 * Checks the save store against real SQLite files: typed values and records, damaged and unusable
 * files, writes that fail, transactions and the layout of the file. Most tests work on a file
 * named after the test, so that they do not meet each other's data. A second store opened on the
 * same file shows what has really been written, while the first may still answer from memory.
 * Tests of a full disk call LeaveNoRoomFor and later raise the page limit on the same connection,
 * because the limit belongs to that connection.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Paths.h"
#include "engine/base/SetupError.h"
#include "engine/store/FullStore.h"
#include "engine/store/SaveStore.h"
#include "engine/store/StoreError.h"
#include "engine/store/WriteProtection.h"

namespace tabby {
namespace {

namespace fs = std::filesystem;

class SaveStoreTest : public ::testing::Test {
protected:
    // A file of the test's own: the tests of this program share a data directory.
    fs::path File() const {
        return Paths::DataDir() /
               (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                ".db");
    }

    // Each call opens another store on the same file, so a test can hold two at once or look at
    // the file through a temporary one.
    std::unique_ptr<SaveStore> OpenStore() { return SaveStore::Open(File()); }

    static void WriteBytes(const fs::path& file, const std::string& bytes) {
        // Replaces whatever the file held. The stream is a temporary, so the bytes are flushed and
        // the file closed before the next statement.
        std::ofstream(file, std::ios::binary) << bytes;
    }

    // How many pages the log may hold before it is folded into the file.
    static std::int64_t CheckpointPages(SaveStore& store) {
        // SQLite keeps this setting per connection, so it has to be asked through the store's own
        // connection; a new one would answer with its own value.
        SqliteDatabase::Statement query(store.Database(), "PRAGMA wal_autocheckpoint");
        EXPECT_TRUE(query.Step());
        return query.Int64(0);
    }

    static std::string ReadBytes(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        // A file that cannot be opened reads as an empty string.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(SaveStoreTest, TypedValuesAndRecordsSurviveReopening) {
    {
        auto store = OpenStore();
        store->Store("flag", true);
        store->Store("count", -7);
        // Nine billion is beyond 32 bits, so a value narrowed on the way would not come back
        // equal.
        store->Store("time", std::int64_t{9'000'000'000});
        store->Store("ratio", 0.25f);
        store->Store("exact", 1.0 / 3.0);
        // The length is given because the text holds zero bytes: three bytes for the character in
        // UTF-8, a space, a zero, four for " cat" and the literal's closing zero make 10. Code
        // that stopped at the first zero would return only four bytes.
        store->Store("name", std::string("猫 \0 cat", 10));
        store->StoreRecord("game_data", R"({"score":12})");
        store->Store("count", 8);  // replaces
    }
    auto store = OpenStore();
    EXPECT_TRUE(store->Load<bool>("flag"));
    EXPECT_EQ(store->Load<int>("count"), 8);
    EXPECT_EQ(store->Load<std::int64_t>("time"), 9'000'000'000);
    EXPECT_EQ(store->Load<float>("ratio"), 0.25f);
    EXPECT_EQ(store->Load<double>("exact"), 1.0 / 3.0);
    EXPECT_EQ(store->Load<std::string>("name"), std::string("猫 \0 cat", 10));
    EXPECT_EQ(store->LoadRecord("game_data"), R"({"score":12})");
    EXPECT_TRUE(store->KeyExists("game_data"));
    // Keys that differ only in case are different keys.
    EXPECT_FALSE(store->KeyExists("GAME_DATA"));
}

TEST_F(SaveStoreTest, KeysAreDataNotSql) {
    auto store = OpenStore();
    // Pasted into the SQL text, this key would end the quoted string and drop the table. Reading
    // both values back shows that it was stored as plain text and the table is still there.
    const std::string key = "x'); DROP TABLE entries; --";
    store->Store(key, 5);
    store->Store("other", 6);
    EXPECT_EQ(store->Load<int>(key), 5);
    EXPECT_EQ(store->Load<int>("other"), 6);
}

// A load that must fail, and the message it must fail with.
struct LoadCase {
    std::function<void()> load;
    std::string message;
};

// Takes the array by reference so that its size is deduced. A load that does not throw is reported
// and the remaining cases still run; an exception of another type is not caught here and fails the
// test.
template <size_t N>
void ExpectErrors(const LoadCase (&cases)[N]) {
    for (const LoadCase& c : cases) {
        try {
            c.load();
            ADD_FAILURE() << "no error for: " << c.message;
        } catch (const StoreError& error) {
            EXPECT_EQ(error.what(), c.message);
        }
    }
}

TEST_F(SaveStoreTest, MissingKeysAndWrongTypesAreErrors) {
    auto store = OpenStore();
    // The value 3 would fit an int, but it was stored as a long. The load is refused for the kind
    // it was stored under, not for its size.
    store->Store("exp", std::int64_t{3});
    store->Store("text", std::string("3"));
    const LoadCase cases[] = {
        {[&] { store->Load<int>("none"); }, "save store has no key \"none\""},
        {[&] { store->Load<int>("exp"); },
         "save store key \"exp\" holds a value of type long, not int"},
        {[&] { store->Load<bool>("text"); },
         "save store key \"text\" holds a value of type string, not bool"},
        {[&] { store->LoadRecord("text"); },
         "save store key \"text\" holds a value of type string, not record"},
    };
    ExpectErrors(cases);
}

// SQLite reads a real number as an integer without a word (1e300 as the largest,
// which an int wrapped to -1); a number beyond its type is damage, not a value.
TEST_F(SaveStoreTest, NumbersThatAreNoWholeNumberOfTheirTypeAreErrors) {
    auto store = OpenStore();
    // Writes rows past the store's own typed calls, which could not produce such values. The value
    // is pasted in as SQL, so 1e300 arrives as a real number and '12', with its quotes, as text.
    auto put = [&](const char* key, const char* kind, const char* value) {
        SqliteDatabase::Statement(store->Database(),
                                  std::string("INSERT INTO entries (key, kind, value) VALUES ('") +
                                      key + "', '" + kind + "', " + value + ")")
            .Run();
    };
    put("real", "int", "1e300");
    put("half", "int", "1.5");
    // This is 2 to the power of 40, whose low 32 bits are all zero: cut to an int it would pass
    // for 0. The next value lies one below the smallest int and would wrap to 2147483647.
    put("wide", "int", "1099511627776");
    put("low", "int", "-2147483649");
    put("text", "long", "'12'");
    // The largest int is still a valid value, so the range check must include its limit.
    put("edge", "int", "2147483647");
    const LoadCase cases[] = {
        {[&] { store->Load<int>("real"); },
         "save store key \"real\" holds 1.0e+300, which is no whole number"},
        {[&] { store->Load<int>("half"); },
         "save store key \"half\" holds 1.5, which is no whole number"},
        {[&] { store->Load<int>("wide"); },
         "save store key \"wide\" holds 1099511627776, beyond the range of a int"},
        {[&] { store->Load<int>("low"); },
         "save store key \"low\" holds -2147483649, beyond the range of a int"},
        {[&] { store->Load<std::int64_t>("text"); },
         "save store key \"text\" holds 12, which is no whole number"},
    };
    ExpectErrors(cases);
    EXPECT_EQ(store->Load<int>("edge"), 2147483647);
}

TEST_F(SaveStoreTest, DefaultStoreLivesInTheDataDirectory) {
    SaveStore::Default().Store("k", 1);
    EXPECT_EQ(SaveStore::Default().Database().File(), Paths::DataDir() / "save.db");
    EXPECT_TRUE(fs::exists(Paths::DataDir() / "save.db"));
    EXPECT_EQ(SaveStore::Default().Load<int>("k"), 1);
}

TEST_F(SaveStoreTest, AFileThatIsNoDatabaseIsKeptAsideAndAFreshStoreStarts) {
    const std::string garbage = "this is not a database, but someone's data\n";
    WriteBytes(File(), garbage);
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    fs::path aside = store->Database().MovedAside();
    ASSERT_FALSE(aside.empty());
    EXPECT_NE(aside, File());
    // The file moved aside must hold the same bytes as before, since it may be the only copy of
    // someone's data.
    EXPECT_EQ(ReadBytes(aside), garbage);
    EXPECT_FALSE(store->KeyExists("anything"));
    store->Store("fresh", 1);
    EXPECT_EQ(store->Load<int>("fresh"), 1);
}

TEST_F(SaveStoreTest, ACorruptDatabaseIsKeptAside) {
    {
        // 500 values of 100 bytes come to at least 50,000 bytes, well over the size asserted
        // below. Closing the store at the end of the block matters: the last connection to close
        // folds the log into the file, so the bytes read next hold the rows.
        auto store = OpenStore();
        for (int i = 0; i < 500; ++i) {
            store->Store("key" + std::to_string(i), std::string(100, 'v'));
        }
    }
    // Overwrite everything after the first page (the header) with noise.
    std::string bytes = ReadBytes(File());
    ASSERT_GT(bytes.size(), 8192u);
    // The start of the file, with SQLite's header, is left alone, so it still looks like a
    // database and the damage lies further in. The noise repeats every 256 bytes: 0, 7, 14 and so
    // on.
    for (size_t i = 4096; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>(i * 7);
    }
    WriteBytes(File(), bytes);
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    ASSERT_FALSE(store->Database().MovedAside().empty());
    EXPECT_EQ(ReadBytes(store->Database().MovedAside()), bytes);
    EXPECT_FALSE(store->KeyExists("key1"));
}

TEST_F(SaveStoreTest, SecondBrokenFileGetsItsOwnName) {
    WriteBytes(File(), "first broken file, long enough to be read as a header........");
    auto first = OpenStore();
    fs::path firstAside = first->Database().MovedAside();
    // The first store is closed before its file is overwritten. The first broken file stays where
    // it was put, so the second one meets a name already taken.
    first.reset();
    WriteBytes(File(), "second broken file, long enough to be read as a header.......");
    auto second = OpenStore();
    fs::path secondAside = second->Database().MovedAside();
    ASSERT_FALSE(secondAside.empty());
    EXPECT_NE(firstAside, secondAside);
    EXPECT_EQ(ReadBytes(firstAside).substr(0, 5), "first");
    EXPECT_EQ(ReadBytes(secondAside).substr(0, 6), "second");
}

TEST_F(SaveStoreTest, AnUnusableLocationIsReportedWithTheWayOutAndNothingIsMoved) {
    // The "directory" of the file is a regular file: nothing can be created there.
    fs::path blocker = Paths::DataDir() / "blocker";
    WriteBytes(blocker, "keep me");
    try {
        SaveStore::Open(blocker / "save.db");
        ADD_FAILURE() << "no error";
    } catch (const SetupError& error) {
        std::string message = error.what();
        EXPECT_NE(message.find("cannot open database " + (blocker / "save.db").string()),
                  std::string::npos)
            << message;
        EXPECT_NE(message.find("--data-dir"), std::string::npos) << message;
    }
    EXPECT_EQ(ReadBytes(blocker), "keep me");
}

TEST_F(SaveStoreTest, AWriteProtectedFileIsRefusedAtOpeningAndKept) {
    const fs::path file = Paths::DataDir() / "protected.db";
    // The temporary store closes at the end of this statement, so the bytes read next are those of
    // a finished file with no connection open.
    SaveStore::Open(file)->Store("k", 1);
    const std::string bytes = ReadBytes(file);
    test::WriteProtection protection(file);
    // File permissions do not stop a process run as root, for example. The open would then succeed
    // and the test would prove nothing about protected files.
    if (!protection.Holds()) {
        GTEST_SKIP() << "this file system cannot write-protect a file for this process";
    }
    try {
        SaveStore::Open(file);
        ADD_FAILURE() << "a write-protected store opened";
    } catch (const SetupError& error) {
        std::string message = error.what();
        EXPECT_NE(message.find("write-protected"), std::string::npos) << message;
        EXPECT_NE(message.find(file.string()), std::string::npos) << message;
        EXPECT_NE(message.find("--data-dir"), std::string::npos) << message;
    }
    EXPECT_EQ(ReadBytes(file), bytes);
    // Refused, not mistaken for a broken file and moved aside.
    for (const fs::directory_entry& entry : fs::directory_iterator(Paths::DataDir())) {
        EXPECT_FALSE(entry.path().filename().string().starts_with("protected.db.broken"))
            << entry.path();
    }
}

TEST_F(SaveStoreTest, AReadHoldsNoSnapshotThatHidesLaterWrites) {
    // Reads that end on a row, past the last row, or in an error: each must let
    // go of the file, or the next read of this store would see the file as it
    // was then, not what the other store wrote since.
    auto reader = OpenStore();
    auto writer = OpenStore();
    writer->Store("count", 0);
    writer->Store("text", std::string("t"));
    struct Case {
        const char* name;
        std::function<void()> read;
    };
    const Case cases[] = {
        {"a key found", [&] { reader->KeyExists("count"); }},
        {"a key missing", [&] { reader->KeyExists("none"); }},
        {"a value loaded", [&] { reader->Load<int>("count"); }},
        {"a value of another type", [&] { EXPECT_THROW(reader->Load<int>("text"), StoreError); }},
        {"every key", [&] { reader->Keys(); }},
    };
    // Counts on through all the cases, up to 10 for five cases run twice, so an old value can
    // never equal the expected one by chance.
    int count = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int twice = 0; twice < 2; ++twice) {
            c.read();
            writer->Store("count", ++count);
            EXPECT_EQ(reader->Load<int>("count"), count);
        }
    }
}

TEST_F(SaveStoreTest, AFailedWriteLeavesTheStoreWritableWhenRoomIsMade) {
    auto store = OpenStore();
    store->StoreRecord("game_data", std::string(20000, 'a'));
    // This first replaces the record with "{}", which is why the file holds that below and not the
    // 20,000 letters stored above.
    test::LeaveNoRoomFor(*store, "game_data");
    EXPECT_THROW(store->StoreRecord("game_data", std::string(20000, 'b')), StoreError);
    // The file keeps what it held; the store reads what it was given.
    EXPECT_EQ(OpenStore()->LoadRecord("game_data"), "{}");
    EXPECT_EQ(store->LoadRecord("game_data"), std::string(20000, 'b'));
    // Raised on the store's own connection, since another connection's limit would not help this
    // one.
    store->Database().Execute("PRAGMA max_page_count = 1000000");
    store->StoreRecord("game_data", std::string(20000, 'c'));
    store->Store("count", 1);
    EXPECT_EQ(store->LoadRecord("game_data"), std::string(20000, 'c'));
    // Closed first, so the last check reads what a later start of the program would find.
    store.reset();
    EXPECT_EQ(OpenStore()->LoadRecord("game_data"), std::string(20000, 'c'));
}

TEST_F(SaveStoreTest, ValuesTheFileRefusedAreReadFromMemoryAndWrittenWithTheNextStore) {
    auto store = OpenStore();
    store->Store("gem_count", 160);
    store->Store("tool1_count", 1);
    test::LeaveNoRoomFor(*store, "game_data");
    // Replacing 160 by 60 needs hardly any room, yet it fails as well: the filler that ended
    // LeaveNoRoomFor was itself refused and still waits to be written, and waiting values are
    // written together.
    EXPECT_THROW(store->Store("gem_count", 60), StoreError);
    EXPECT_THROW(store->Store("tool1_count", 2), StoreError);
    EXPECT_EQ(store->Load<int>("gem_count"), 60);
    EXPECT_EQ(store->Load<int>("tool1_count"), 2);
    {
        // The store that failed answers 60 and 2 from memory, while a new one sees the last values
        // that reached the file. Its block closes it before the limit is raised.
        auto file = OpenStore();
        EXPECT_EQ(file->Load<int>("gem_count"), 160);
        EXPECT_EQ(file->Load<int>("tool1_count"), 1);
    }
    store->Database().Execute("PRAGMA max_page_count = 1000000");
    // One later store of anything writes them all.
    store->Store("exp", 3);
    auto file = OpenStore();
    EXPECT_EQ(file->Load<int>("gem_count"), 60);
    EXPECT_EQ(file->Load<int>("tool1_count"), 2);
    EXPECT_EQ(file->Load<int>("exp"), 3);
}

TEST_F(SaveStoreTest, ATransactionWritesItsValuesTogetherWhenItEnds) {
    auto store = OpenStore();
    store->Store("gem_count", 160);
    store->StoreRecord("game_data", "old");
    {
        // Nothing reaches the file until this object goes out of scope. Until then the store
        // answers from the values held, and other connections still see the old ones.
        SaveStore::Transaction payment(*store);
        store->Store("gem_count", 60);
        {
            SaveStore::Transaction inner(*store);
            store->Store("tool2_count", 1);
        }
        store->StoreRecord("game_data", "new");
        EXPECT_EQ(store->Load<int>("gem_count"), 60) << "read back before it is written";
        // The list merges keys in the file with keys still waiting, in sorted order: tool2_count
        // is listed although the file does not have it yet.
        EXPECT_EQ(store->Keys(),
                  (std::vector<std::string>{"game_data", "gem_count", "tool2_count"}));
        auto file = OpenStore();
        EXPECT_EQ(file->Load<int>("gem_count"), 160);
        EXPECT_FALSE(file->KeyExists("tool2_count")) << "the inner one waits for the outer one";
        EXPECT_EQ(file->LoadRecord("game_data"), "old");
    }
    auto file = OpenStore();
    EXPECT_EQ(file->Load<int>("gem_count"), 60);
    EXPECT_EQ(file->Load<int>("tool2_count"), 1);
    EXPECT_EQ(file->LoadRecord("game_data"), "new");
}

TEST_F(SaveStoreTest, ADroppedTransactionLeavesWhatWasThereBeforeIt) {
    auto store = OpenStore();
    store->Store("gem_count", 160);
    {
        SaveStore::Transaction turn(*store);
        store->Store("gem_count", 163);
        store->Store("tool1_count", 0);
        // After this the end of the block writes nothing, and reads go back to what the file
        // holds: 160, and no tool1_count.
        turn.Drop();
    }
    EXPECT_EQ(store->Load<int>("gem_count"), 160);
    EXPECT_FALSE(store->KeyExists("tool1_count"));
    // A later store writes every value still waiting, so this one would bring the dropped values
    // back if they had only been set aside.
    store->Store("exp", 1);
    auto file = OpenStore();
    EXPECT_EQ(file->Load<int>("gem_count"), 160);
    EXPECT_FALSE(file->KeyExists("tool1_count"));
}

TEST_F(SaveStoreTest, ATransactionThatCannotBeWrittenKeepsItsValuesForTheNextStore) {
    auto store = OpenStore();
    store->Store("gem_count", 160);
    test::LeaveNoRoomFor(*store, "game_data");
    {
        // Unlike a plain Store, a transaction that cannot be written throws nothing out of the
        // block's end. The values stay readable from memory and wait for the next store that
        // succeeds.
        SaveStore::Transaction payment(*store);
        store->Store("gem_count", 60);
        store->Store("tool2_count", 1);
    }
    EXPECT_EQ(store->Load<int>("gem_count"), 60);
    EXPECT_EQ(OpenStore()->Load<int>("gem_count"), 160);
    // The two values go in together or not at all, so a payment is never in the file without what
    // it bought.
    EXPECT_FALSE(OpenStore()->KeyExists("tool2_count")) << "neither of the two";
    store->Database().Execute("PRAGMA max_page_count = 1000000");
    store->Store("exp", 1);
    auto file = OpenStore();
    EXPECT_EQ(file->Load<int>("gem_count"), 60);
    EXPECT_EQ(file->Load<int>("tool2_count"), 1);
}

TEST_F(SaveStoreTest, TheDefaultStoreOfEachDataDirectoryKeepsItsOwnValues) {
    const fs::path home = Paths::DataDir();
    const fs::path dirs[] = {home / "first", home / "second"};
    // The first round stores 0 in one directory and 1 in the other. The second returns to each and
    // must find its own number, although the other directory's default store was used in between.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 2; ++i) {
            Paths::SetDataDir(dirs[i]);
            SaveStore& store = SaveStore::Default();
            if (round == 1) {
                EXPECT_EQ(store.Load<int>("which"), i) << dirs[i];
            }
            store.Store("which", i);
        }
    }
    // The data directory is shared by the whole program, so it is put back for the tests that
    // follow.
    Paths::SetDataDir(home);
}

TEST_F(SaveStoreTest, AStatementRunInsideAnotherUseOfTheSameTextLeavesTheOuterOneGoing) {
    auto store = OpenStore();
    for (const char* key : {"a", "b", "c"}) {
        store->Store(key, 1);
    }
    // Both statements use exactly the same text, so if they shared one prepared statement,
    // stepping the inner would move or restart the outer.
    constexpr std::string_view KEYS = "SELECT key FROM entries ORDER BY key";
    SqliteDatabase::Statement outer(store->Database(), KEYS);
    std::string seen;
    // Bounded, so that an outer statement started over by the inner one fails
    // the test instead of running forever.
    while (seen.size() < 10 && outer.Step()) {
        // The text grows to "a", "ab" and "abc", after which the outer Step finds no row and ends
        // the loop. An outer statement restarted each time would give "aaaaaaaaaa" and stop at the
        // bound.
        seen += outer.Text(0);
        SqliteDatabase::Statement inner(store->Database(), KEYS);
        ASSERT_TRUE(inner.Step());
        EXPECT_EQ(inner.Text(0), "a");
    }
    EXPECT_EQ(seen, "abc");
}

TEST_F(SaveStoreTest, ARoundSavedAgainAddsOnePageToTheLog) {
    // A saved round of about the usual size, rewritten as every turn does.
    auto Round = [](char cell) { return "{\"cells\":\"" + std::string(6000, cell) + "\"}"; };
    auto store = OpenStore();
    store->Store("score", 10);
    store->StoreRecord("game_data", Round('a'));
    const fs::path log = File().string() + "-wal";
    // Measured after the first two stores, so that setting up the file and adding the rows do not
    // count. The store stays open, because closing the last connection would fold the log and
    // remove it.
    const std::uintmax_t before = fs::file_size(log);
    store->StoreRecord("game_data", Round('b'));
    // A frame of the log is a 24-byte header and one page.
    EXPECT_EQ(fs::file_size(log) - before, 24u + 8192u);
    EXPECT_EQ(store->LoadRecord("game_data"), Round('b'));
    EXPECT_EQ(CheckpointPages(*store), 512);  // 4 MB of 8 KB pages
}

TEST_F(SaveStoreTest, AFileMadeWithTheEarlierLayoutIsReadAndWrittenAsItIs) {
    // Smaller pages and a table without row ids, as files made before have.
    sqlite3* db = nullptr;
    // Built with plain SQLite calls, because a file created through SaveStore would get the
    // present layout instead of this one.
    ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA page_size=4096; PRAGMA journal_mode=WAL;"
                           "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL,"
                           " kind TEXT NOT NULL, value NOT NULL) WITHOUT ROWID;"
                           "INSERT INTO entries VALUES ('game_data', 'record', '{\"score\":3}');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Closed before the store opens the file, so the store is alone with it, as it would be with a
    // file left by an earlier run.
    sqlite3_close(db);
    {
        auto store = OpenStore();
        EXPECT_EQ(store->LoadRecord("game_data"), R"({"score":3})");
        // 9,000 bytes are more than two of this file's 4,096-byte pages, so the record has to
        // spill over onto further pages.
        store->StoreRecord("game_data", std::string(9000, 'x'));
        store->Store("count", 2);
    }
    auto store = OpenStore();
    EXPECT_EQ(store->LoadRecord("game_data"), std::string(9000, 'x'));
    EXPECT_EQ(store->Load<int>("count"), 2);
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"count", "game_data"}));
    // The limit in pages follows the file's own page size, so the log may grow to the same
    // 4,194,304 bytes in both layouts: 1024 pages of 4,096 here, 512 of 8,192 above.
    EXPECT_EQ(CheckpointPages(*store), 1024);  // 4 MB of 4 KB pages
}

TEST_F(SaveStoreTest, TheFileIsInWalMode) {
    auto store = OpenStore();
    store->Store("k", 1);
    sqlite3* db = nullptr;
    // WAL mode is recorded in the file itself, so an independent read-only connection reports it
    // without any setting of its own.
    ASSERT_EQ(sqlite3_open_v2(File().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    // The text belongs to the statement and is gone once that is finalized, so it is compared
    // first.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "wal");
    // The statement goes before the connection: sqlite3_close refuses to close while a statement
    // is still open.
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

}  // namespace
}  // namespace tabby
