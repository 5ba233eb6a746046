#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/FileSizeLimit.h"
#include "engine/base/AtomicFile.h"
#include "engine/base/Paths.h"

namespace tabby {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

TEST(AtomicFileTest, AWriteReplacesTheWholeContentAndReadsBackByteForByte) {
    const fs::path file = Paths::DataDir() / "records";
    const std::string bytes("[{\"name\":\"\xe4\xb8\xad\"}]\0\xff\n", 17);
    ASSERT_TRUE(AtomicFile::Write(file, "a longer first content that the second one replaces"));
    ASSERT_TRUE(AtomicFile::Write(file, bytes));
    EXPECT_EQ(AtomicFile::Read(file), bytes);
    EXPECT_EQ(Names(Paths::DataDir()), std::vector<std::string>{"records"});
}

TEST(AtomicFileTest, AMissingFileReadsAsNone) {
    EXPECT_EQ(AtomicFile::Read(Paths::DataDir() / "missing"), std::nullopt);
}

TEST(AtomicFileTest, AWriteThatCannotBeWholeKeepsTheOldFileAndLeavesNothingBesideIt) {
    const fs::path file = Paths::DataDir() / "session";
    ASSERT_TRUE(AtomicFile::Write(file, "old"));
    {
        FileSizeLimit full(64);
        EXPECT_FALSE(AtomicFile::Write(file, std::string(200, 'x')));
    }
    EXPECT_EQ(AtomicFile::Read(file), "old");
    EXPECT_EQ(Names(Paths::DataDir()), std::vector<std::string>{"session"});
    // A folder that is not there: nothing is made.
    EXPECT_FALSE(AtomicFile::Write(Paths::DataDir() / "gone" / "file", "text"));
    EXPECT_FALSE(fs::exists(Paths::DataDir() / "gone"));
}

TEST(AtomicFileTest, AnAppendedLogBecomesItsOlderHalfWhenItWouldPassItsLimit) {
    const fs::path file = Paths::DataDir() / "log";
    for (char c : std::string("abcdefg")) {
        ASSERT_TRUE(AtomicFile::Append(file, std::string(3, c) + '\n', 10));
    }
    // Two lines fit in 10 bytes; the third starts a new file.
    EXPECT_EQ(AtomicFile::Read(file), "ggg\n");
    EXPECT_EQ(AtomicFile::Read(file.string() + ".1"), "eee\nfff\n");
    EXPECT_EQ(Names(Paths::DataDir()).size(), 2u);
    // A line longer than the limit still goes in whole.
    ASSERT_TRUE(AtomicFile::Append(file, std::string(30, 'h'), 10));
    EXPECT_EQ(AtomicFile::Read(file), std::string(30, 'h'));
}

TEST(AtomicFileTest, WrittenFilesAreTheUsersAlone) {
    const fs::path file = Paths::DataDir() / "device-id";
    ASSERT_TRUE(AtomicFile::Write(file, "id"));
    struct stat info{};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(AtomicFileTest, CreateKeepsAFileThatIsThereAndLeavesNothingBesideIt) {
    const fs::path file = Paths::DataDir() / "picture";
    EXPECT_TRUE(AtomicFile::Create(file, "first"));
    EXPECT_FALSE(AtomicFile::Create(file, "second"));
    EXPECT_EQ(AtomicFile::Read(file), "first");
    {
        FileSizeLimit full(64);
        EXPECT_FALSE(AtomicFile::Create(Paths::DataDir() / "large", std::string(200, 'x')));
    }
    EXPECT_EQ(Names(Paths::DataDir()), std::vector<std::string>{"picture"});
}

}  // namespace
}  // namespace tabby
