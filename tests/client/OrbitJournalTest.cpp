#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "client/OrbitJournal.h"
#include "engine/FileSizeLimit.h"
#include "engine/base/Paths.h"
#include "engine/time/TimeUtil.h"
#include "json/JArray.h"

namespace tabby {
namespace {

namespace fs = std::filesystem;

using Times = std::vector<int64_t>;
constexpr int64_t DAY = 24 * 60 * 60;

Times Range(int64_t from, int64_t to) {
    Times numbers;
    for (int64_t n = from; n < to; ++n) {
        numbers.push_back(n);
    }
    return numbers;
}

std::shared_ptr<JObject> Record(int64_t time) {
    auto record = std::make_shared<JObject>();
    record->Set("type", "login");
    record->Set("time", time);
    return record;
}

// The "time" of each record; -1 for a record without one.
Times TimesOf(const JArray& records) {
    Times times;
    for (const JTokenPtr& record : records) {
        times.push_back(record->At("time")->OptLong(-1));
    }
    return times;
}

// A journal in a folder of the test's own, with no upload and no loopback
// server: the files are what the tests look at.
class OrbitJournalTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(_dir); }
    // For the next case of a table: an empty folder and a journal not loaded.
    void Empty() {
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        journal = OrbitJournal(_dir);
    }

    static int64_t Now() { return TimeUtil::Timestamp(); }
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(_dir / name, std::ios::trunc) << text;
    }
    // A journal file of login records numbered by their "time", from `first` on.
    void WriteJournal(int64_t id, int count, int64_t first = 0) const {
        JArray records;
        for (int i = 0; i < count; ++i) {
            records.Add(Record(first + i));
        }
        Write(std::to_string(id), records.ToString());
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(_dir / name);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The records' times in each file of the folder but "pending", by name.
    std::map<std::string, Times> Files() const {
        std::map<std::string, Times> files;
        for (const fs::directory_entry& entry : fs::directory_iterator(_dir)) {
            if (std::string name = entry.path().filename().string(); name != "pending") {
                files[name] = TimesOf(*JArray::OptParse(Read(name), std::make_shared<JArray>()));
            }
        }
        return files;
    }
    // Every record of the journal files, oldest file first.
    Times Journal() const {
        std::map<int64_t, Times> byId;
        for (const auto& [name, times] : Files()) {
            byId[std::stoll(name)] = times;
        }
        Times all;
        for (const auto& [id, times] : byId) {
            all.insert(all.end(), times.begin(), times.end());
        }
        return all;
    }
    Times Pending() const {
        return TimesOf(*JArray::OptParse(Read("pending"), std::make_shared<JArray>()));
    }

    const fs::path _dir = Paths::DataDir() / "event";
    OrbitJournal journal{_dir};
};

TEST_F(OrbitJournalTest, TheNewestFileGoesOnWhileItHasRoom) {
    struct Case {
        const char* name;
        std::string newest;
        // The newest file after one more record, and whether the record went
        // to a file of its own instead.
        Times after;
        bool newFile;
    };
    JArray full;
    for (int i = 0; i < OrbitJournal::LOG_BATCH_LIMIT; ++i) {
        full.Add(Record(i));
    }
    const Case cases[] = {
        {"with room",
         R"([{"type":"login","time":1},{"type":"login","time":2}])",
         {1, 2, 100},
         false},
        {"full", full.ToString(), Range(0, OrbitJournal::LOG_BATCH_LIMIT), true},
        {"no array", R"({"not":"an array"})", {100}, false},
        {"elements that are no records", R"([1,"x",{"type":"login","time":1}])", {1, 100}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Empty();
        const int64_t now = Now();
        WriteJournal(now - 100, 3);
        Write(std::to_string(now - 50), c.newest);
        journal.Load();
        journal.Add(Record(100));
        std::map<std::string, Times> files = Files();
        EXPECT_EQ(files[std::to_string(now - 100)], Range(0, 3));
        EXPECT_EQ(files[std::to_string(now - 50)], c.after);
        ASSERT_EQ(files.size(), c.newFile ? 3u : 2u);
        if (c.newFile) {
            EXPECT_EQ(files.rbegin()->second, Times{100});
            EXPECT_GE(std::stoll(files.rbegin()->first), now);
        }
    }
}

TEST_F(OrbitJournalTest, NewFilesAreNamedByTheSecondAndSkipTheNamesTaken) {
    // Two full files, of this second and the next: the third takes the one after.
    const int64_t now = Now();
    WriteJournal(now, OrbitJournal::LOG_BATCH_LIMIT);
    WriteJournal(now + 1, OrbitJournal::LOG_BATCH_LIMIT, 100);
    journal.Load();
    journal.Add(Record(1000));
    std::map<std::string, Times> files = Files();
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[std::to_string(now)], Range(0, OrbitJournal::LOG_BATCH_LIMIT));
    EXPECT_EQ(files[std::to_string(now + 1)], Range(100, 100 + OrbitJournal::LOG_BATCH_LIMIT));
    EXPECT_EQ(files[std::to_string(now + 2)], Times{1000});
}

TEST_F(OrbitJournalTest, RecordsOfAnEarlierVersionBecomeAFileThatLoadGoesOnWith) {
    const std::string earlier = R"([{"type":"login","time":5}])";
    journal.AddFile(earlier);
    std::map<std::string, Times> files = Files();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(Read(files.begin()->first), earlier);
    EXPECT_GE(std::stoll(files.begin()->first), Now() - 1);
    journal.Load();
    journal.Add(Record(6));
    EXPECT_EQ(Files(), (std::map<std::string, Times>{{files.begin()->first, {5, 6}}}));
}

TEST_F(OrbitJournalTest, AFullFileStartsANewOneAndDropsTheFilesBeforeItOlderThanTwoWeeks) {
    const int64_t now = Now();
    const std::string tooOld = std::to_string(now - 14 * DAY - 60);
    const std::string old = std::to_string(now - 14 * DAY + 60);
    const std::string current = std::to_string(now - 10);
    WriteJournal(std::stoll(tooOld), 1, 1000);
    WriteJournal(std::stoll(old), 1, 2000);
    WriteJournal(std::stoll(current), OrbitJournal::LOG_BATCH_LIMIT - 1);
    journal.Load();
    // The last record that fits: nothing is dropped yet.
    journal.Add(Record(OrbitJournal::LOG_BATCH_LIMIT - 1));
    EXPECT_EQ(Files().size(), 3u);
    EXPECT_EQ(Files()[tooOld], Times{1000});

    journal.Add(Record(OrbitJournal::LOG_BATCH_LIMIT));
    std::map<std::string, Times> files = Files();
    EXPECT_FALSE(files.contains(tooOld));
    EXPECT_EQ(files[old], Times{2000});
    EXPECT_EQ(files[current], Range(0, OrbitJournal::LOG_BATCH_LIMIT));
    Times expected = Range(0, OrbitJournal::LOG_BATCH_LIMIT + 1);
    expected.insert(expected.begin(), 2000);
    EXPECT_EQ(Journal(), expected);
}

TEST_F(OrbitJournalTest, AFileThatFillsUpIsKeptForItsUploadHoweverOld) {
    // A game left for weeks goes on with its newest file when it starts again.
    const int64_t now = Now();
    const std::string tooOld = std::to_string(now - 15 * DAY);
    const std::string current = std::to_string(now - 14 * DAY - 60);
    WriteJournal(std::stoll(tooOld), 1, 1000);
    WriteJournal(std::stoll(current), OrbitJournal::LOG_BATCH_LIMIT - 1);
    journal.Load();
    journal.Add(Record(OrbitJournal::LOG_BATCH_LIMIT - 1));
    journal.Add(Record(OrbitJournal::LOG_BATCH_LIMIT));
    std::map<std::string, Times> files = Files();
    EXPECT_FALSE(files.contains(tooOld));
    EXPECT_EQ(files[current], Range(0, OrbitJournal::LOG_BATCH_LIMIT));
    EXPECT_EQ(Journal(), Range(0, OrbitJournal::LOG_BATCH_LIMIT + 1));
}

TEST_F(OrbitJournalTest, PendingRecordsLeftByAKilledUploadJoinTheJournalAtLoad) {
    struct Case {
        const char* name;
        int newest;
        // The newest file after the merge, and after one more record.
        Times merged;
        Times next;
    };
    const int limit = OrbitJournal::LOG_BATCH_LIMIT;
    const Case cases[] = {
        {"with room", 10, Range(0, 13), Range(0, 14)},
        // The merge fills the file past the limit; the next record starts a new one.
        {"nearly full", limit - 1, Range(0, limit + 2), Range(0, limit + 2)},
        {"full", limit, Range(0, limit), Range(0, limit)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Empty();
        const std::string newest = std::to_string(Now() - 100);
        WriteJournal(std::stoll(newest), c.newest);
        JArray pending;
        for (int i = c.newest; i < c.newest + 3; ++i) {
            pending.Add(Record(i));
        }
        Write("pending", pending.ToString());
        journal.Load();
        EXPECT_FALSE(fs::exists(_dir / "pending"));
        EXPECT_EQ(Files()[newest], c.merged);
        journal.Add(Record(c.newest + 3));
        EXPECT_EQ(Files()[newest], c.next);
        // No record is lost or kept twice.
        EXPECT_EQ(Journal(), Range(0, c.newest + 4));
    }
}

TEST_F(OrbitJournalTest, BatchesAreTheFirstFiftyRecordsOfTheOldestFileAndLeaveItWhenDelivered) {
    const std::string oldest = std::to_string(Now() - 100);
    WriteJournal(std::stoll(oldest), 120);
    WriteJournal(Now() - 50, 1, 500);
    journal.Load();
    std::vector<Times> sent;
    for (int attempt = 0; attempt < 5; ++attempt) {
        std::optional<OrbitJournal::Batch> batch = journal.BeginUpload();
        ASSERT_TRUE(batch.has_value());
        EXPECT_TRUE(journal.Uploading());
        EXPECT_FALSE(journal.BeginUpload().has_value()) << "one upload at a time";
        sent.push_back(TimesOf(*batch->records));
        // The second try fails: its batch stays for the next.
        bool delivered = attempt != 1;
        journal.EndUpload(
            *batch, delivered ? OrbitJournal::Delivery::Delivered : OrbitJournal::Delivery::Kept);
        EXPECT_FALSE(journal.Uploading());
        if (batch->file.filename() == oldest && batch->rest != nullptr) {
            EXPECT_EQ(TimesOf(*batch->rest), Range(sent.back().back() + 1, 120));
            EXPECT_EQ(Files()[oldest], delivered ? TimesOf(*batch->rest) : Range(50, 120));
        }
    }
    EXPECT_EQ(sent, (std::vector<Times>{
                        Range(0, 50), Range(50, 100), Range(50, 100), Range(100, 120), {500}}));
    // The last batch was the file that records went to; once it went, the
    // journal is empty until the next record.
    EXPECT_TRUE(Files().empty());
    EXPECT_FALSE(journal.BeginUpload().has_value());
}

TEST_F(OrbitJournalTest, RecordsAddedDuringAnUploadWaitInPendingAndFollowIt) {
    struct Case {
        const char* name;
        OrbitJournal::Delivery delivery;
        Times after;
    };
    const Case cases[] = {
        {"delivered", OrbitJournal::Delivery::Delivered, {1000, 1001}},
        {"kept", OrbitJournal::Delivery::Kept, {0, 1, 1000, 1001}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Empty();
        WriteJournal(Now() - 10, 2);
        journal.Load();
        std::optional<OrbitJournal::Batch> batch = journal.BeginUpload();
        ASSERT_TRUE(batch.has_value());
        journal.Add(Record(1000));
        journal.Add(Record(1001));
        EXPECT_EQ(Pending(), (Times{1000, 1001}));
        EXPECT_EQ(Journal(), (Times{0, 1}));
        journal.EndUpload(*batch, c.delivery);
        EXPECT_FALSE(fs::exists(_dir / "pending"));
        EXPECT_EQ(Journal(), c.after);
        // The records go on in the same file.
        journal.Add(Record(1002));
        ASSERT_EQ(Files().size(), 1u);
        EXPECT_EQ(Files().begin()->second.back(), 1002);
    }
}

TEST_F(OrbitJournalTest, AJournalThatCannotBeWrittenWholeKeepsItsFileAndIsWrittenAtTheNextRecord) {
    journal.Load();
    journal.Add(Record(0));
    journal.Add(Record(1));
    const std::map<std::string, Times> written = Files();
    ASSERT_EQ(written.size(), 1u);
    ASSERT_EQ(written.begin()->second, (Times{0, 1}));
    {
        FileSizeLimit full(64);
        journal.Add(Record(2));
    }
    EXPECT_EQ(Files(), written);
    for (const fs::directory_entry& entry : fs::directory_iterator(_dir)) {
        EXPECT_EQ(entry.path().extension(), "") << entry.path();
    }
    // The record waits in memory for the next write.
    journal.Add(Record(3));
    EXPECT_EQ(Journal(), Range(0, 4));
}

}  // namespace
}  // namespace tabby
