#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ChildRole.h"
#include "OrbitServer.h"
#include "client/OrbitCenter.h"
#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/loop/HeadlessRunner.h"
#include "engine/scene/Engine.h"
#include "engine/store/PreferenceStore.h"
#include "engine/time/Time.h"
#include "json/JArray.h"

namespace tabby {
namespace {

namespace fs = std::filesystem;

// Whole seconds since the epoch, the unit of the session stamps and of the numbers that name the
// journal files. Tests subtract from it to place a file or a session in the past.
int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The fixed values reappear literally in the expected requests and addresses, so a change here
// must be made there too. The app id alone can change after Init: a test that keeps its shared
// pointer changes what OrbitCenter reads from then on.
class TestOrbitConfig : public OrbitConfig {
public:
    explicit TestOrbitConfig(std::string appId = "tabby-app") : _appId(std::move(appId)) {}
    std::string AppID() const override { return _appId; }
    // The client configuration may name the app id later than the start.
    void SetAppID(std::string appId) { _appId = std::move(appId); }
    std::string UDID() const override { return "device-1"; }
    std::string PkgType() const override { return "desktop"; }
    std::string PkgVersion() const override { return "12.-1"; }
    std::shared_ptr<JObject> DeviceInfo() const override {
        return JObject::Parse(R"({"platform":"desktop"})");
    }

private:
    std::string _appId;
};

// A headless engine with the Orbit service at a loopback server and a data
// directory of the test's own.
class OrbitCenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Other suites of this program start the client, and with it the Orbit
        // state, which outlives their tests.
        OrbitCenter::ForgetState();
        Paths::SetDataDir(_home / ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(Paths::DataDir());
        fs::create_directories(EventDir());
        setenv(OrbitCenter::URL_VARIABLE, server.Url().c_str(), 1);
    }
    void TearDown() override {
        OrbitCenter::ForgetState();
        unsetenv(OrbitCenter::URL_VARIABLE);
        Paths::SetDataDir(_home);
    }

    static fs::path EventDir() { return Paths::DataDir() / "orbit" / "event"; }
    // The unnamed stream closes at the end of the statement, so the text is in the file before the
    // caller goes on.
    static void Write(const fs::path& file, const std::string& text) {
        std::ofstream(file, std::ios::trunc) << text;
    }
    // A file that is missing or cannot be opened reads as an empty string, so a check on its
    // content fails instead of throwing.
    static std::string Read(const fs::path& file) {
        std::ifstream in(file);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void Init() { OrbitCenter::Init(std::make_shared<TestOrbitConfig>()); }

    // A journal file of `count` login records numbered by their "time".
    static void WriteJournal(int64_t id, int count) {
        // The id becomes the file name and thereby the file's place in the upload order.
        // WriteJournal(id, 3) writes three login records with the times 0, 1 and 2, which later
        // tell exactly which records a batch carried.
        JArray records;
        for (int i = 0; i < count; ++i) {
            auto record = std::make_shared<JObject>();
            record->Set("type", "login");
            record->Set("time", i);
            records.Add(record);
        }
        Write(EventDir() / std::to_string(id), records.ToString());
    }
    // Sets up the session that the next Init or resume finds. The id goes into the JSON text
    // unescaped, so it must not contain quotes or backslashes.
    static void WriteSession(const std::string& id, int64_t start, int64_t last) {
        Write(Paths::DataDir() / "orbit" / "session", R"({"se":")" + id + R"(","start":)" +
                                                          std::to_string(start) + R"(,"last":)" +
                                                          std::to_string(last) + "}");
    }
    // The records of every journal file, oldest file first; what is no record
    // is left out.
    static std::vector<std::shared_ptr<JObject>> Journal() {
        // Directory iteration has no fixed order; the set sorts the names as numbers. "pending" is
        // left out because it is not a number, and std::stoll would throw on it.
        std::set<int64_t> ids;
        for (const fs::directory_entry& entry : fs::directory_iterator(EventDir())) {
            if (std::string name = entry.path().filename().string(); name != "pending") {
                ids.insert(std::stoll(name));
            }
        }
        std::vector<std::shared_ptr<JObject>> records;
        for (int64_t id : ids) {
            // A file that does not parse as an array counts as an empty one, so damaged files can
            // be listed without a failure.
            std::shared_ptr<JArray> file =
                JArray::OptParse(Read(EventDir() / std::to_string(id)), std::make_shared<JArray>());
            for (const JTokenPtr& record : *file) {
                if (std::shared_ptr<JObject> object = record->OptObject(nullptr)) {
                    records.push_back(object);
                }
            }
        }
        return records;
    }
    static std::vector<std::string> Types() {
        std::vector<std::string> types;
        for (const auto& record : Journal()) {
            types.push_back(record->At("type")->OptString());
        }
        return types;
    }

    // Starts an upload and waits for its answer.
    bool Upload() {
        bool started = OrbitCenter::SendLogs();
        AwaitAnswer();
        return started;
    }
    bool AwaitAnswer() {
        return Await([] { return !OrbitCenter::IsSendingLog(); });
    }
    // Runs frames in which no time passes until `done` holds; false if it never
    // did. With time passing, the driver's timed upload could take a call that
    // the test meant for itself, or start the next batch before the test does.
    bool Await(const std::function<bool()>& done) {
        // A second runner with a step of zero, so the fixture's own runner keeps its normal step
        // for the tests that do need time to pass.
        return HeadlessRunner(engine, 0).RunUntil(done, 1'000'000);
    }

    // Taken during construction, before SetUp points the data directory elsewhere. The runner
    // refers to the engine and therefore has to be declared after it.
    const fs::path _home = Paths::DataDir();
    OrbitServer server;
    Engine engine;
    HeadlessRunner runner{engine};
};

// Both rounds start from 120 old records plus the "open" record that Init adds in a file of its
// own. Files are not merged into one batch, so the last old batch holds 20 records and the "open"
// travels alone.
TEST_F(OrbitCenterTest, ALongJournalGoesUpInBatchesOfFiftyWithNoRecordLostOrSentTwice) {
    // Failing no upload, or the second one: the batch then stays for the next try.
    for (int failAt : {0, 2}) {
        SCOPED_TRACE(failAt);
        // Both rounds share one fixture, so the reset is done by hand. If the session file stayed,
        // the second round would resume that session, no "open" would be written and the final
        // batch of one would be missing.
        OrbitCenter::ForgetState();
        fs::remove_all(EventDir());
        fs::create_directories(EventDir());
        fs::remove(Paths::DataDir() / "orbit" / "session");
        // The server keeps its calls across the rounds; this count is where the current round's
        // calls begin.
        int before = server.CallCount();
        WriteJournal(Now() - 100, 120);
        Init();  // the full file stays as it is; the new session opens a new one
        // The round with a failure needs five attempts and the other one four. The limit of six
        // ends the loop if a batch never leaves the journal.
        for (int attempt = 1; attempt <= 6 && !Journal().empty(); ++attempt) {
            // Attempts count from 1, so a failAt of 0 matches none of them. With 2, the second
            // attempt alone gets HTTP 500.
            server.FailNext(attempt == failAt ? 1 : 0);
            ASSERT_TRUE(Upload());
        }
        EXPECT_TRUE(Journal().empty());
        EXPECT_FALSE(Upload());

        std::vector<OrbitServer::Call> calls = server.Calls();
        calls.erase(calls.begin(), calls.begin() + before);
        std::vector<int> sizes;
        // A multiset, so a record delivered twice makes the count exceed 120 instead of vanishing
        // as it would in a set.
        std::multiset<int64_t> delivered;
        for (const OrbitServer::Call& call : calls) {
            ASSERT_NE(call.p, nullptr);
            EXPECT_EQ(call.path, "/api/report/upload");
            EXPECT_EQ(call.contentEncoding, "deflate");
            std::shared_ptr<JArray> logs = call.p->At("logs")->OptArray(nullptr);
            ASSERT_NE(logs, nullptr);
            sizes.push_back(logs->Count());
            bool opens = logs->At(0)->At("type")->OptString() == "open";
            // Only a batch that opens a session tells who is playing.
            EXPECT_EQ(call.p->At("appId")->OptString(), opens ? "tabby-app" : "");
            EXPECT_EQ(call.p->At("pkgVersion")->OptString(), opens ? "12.-1" : "");
            std::shared_ptr<JObject> info = call.p->At("info")->OptObject(nullptr);
            EXPECT_EQ(info != nullptr, opens);
            if (info != nullptr) {
                EXPECT_EQ(info->At("platform")->OptString(), "desktop");
            }
            for (const JTokenPtr& record : *logs) {
                // The failed call carried the same records as its retry, so counting it would make
                // them look sent twice. The "open" record is left out because its time is a clock
                // reading, not a number from 0 to 119.
                if (call.delivered && !opens) {
                    delivered.insert(record->At("time")->OptLong(-1));
                }
            }
        }
        // With the second upload failing, records 50 to 99 go up twice, which is the extra 50 in
        // the longer list.
        std::vector<int> expected =
            failAt == 0 ? std::vector<int>{50, 50, 20, 1} : std::vector<int>{50, 50, 50, 20, 1};
        EXPECT_EQ(sizes, expected);
        ASSERT_EQ(delivered.size(), 120u);
        int64_t next = 0;
        // The multiset iterates in ascending order, so a gap or a duplicate puts the values out of
        // step with the counter.
        for (int64_t time : delivered) {
            EXPECT_EQ(time, next++);
        }
    }
}

// Waits in real time, up to half a minute, for what another process or thread
// does; false when it did not come to pass.
bool WaitUntil(const std::function<bool()>& done) {
    // The steady clock keeps the limit at thirty seconds even if the system time is changed. The
    // condition is tested before the deadline, so one that already holds returns without sleeping.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The "time" of each record of a batch; -1 for a record without one.
std::vector<int64_t> Times(const OrbitServer::Call& call) {
    std::vector<int64_t> times;
    // A call whose body could not be read has no records, so a comparison with the expected times
    // fails instead of the test crashing.
    if (call.p == nullptr) {
        return times;
    }
    std::shared_ptr<JArray> logs = call.p->At("logs")->OptArray(std::make_shared<JArray>());
    for (const JTokenPtr& record : *logs) {
        times.push_back(record->At("time")->OptLong(-1));
    }
    return times;
}

std::vector<int64_t> Range(int64_t from, int64_t to) {
    // The upper end is excluded: Range(50, 100) gives 50 to 99, the second batch of fifty. With
    // from equal to or above to, the result is empty.
    std::vector<int64_t> numbers;
    for (int64_t n = from; n < to; ++n) {
        numbers.push_back(n);
    }
    return numbers;
}

// The uploading program of the test below: a game that uploads as fast as it
// can, at real time so that nothing else falls due, until it is killed (or,
// should the test be gone, for a minute). It reports through its files only.
constexpr const char* UPLOADER_DIR_VARIABLE = "TABBY_UPLOADER_DIR";

// StartUploader picks this role by its name through the environment. The results 2 and 1 tell a
// missing directory from a minute that ran out; in the test the process is killed long before
// that.
const ChildRole uploader("orbit-uploader", [] {
    const char* dir = std::getenv(UPLOADER_DIR_VARIABLE);
    if (dir == nullptr) {
        return 2;
    }
    // Has to come before Init, which would otherwise read and write files outside the directory
    // under test.
    Paths::SetDataDir(dir);
    Engine engine;
    HeadlessRunner runner{engine};
    OrbitCenter::Init(std::make_shared<TestOrbitConfig>());
    auto stop = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < stop) {
        if (!OrbitCenter::IsSendingLog()) {
            OrbitCenter::SendLogs();
        }
        // Steps a sixtieth of a second of game time and then sleeps about as long, so game time
        // stays close to real time.
        runner.RunFor(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    return 1;
});

// Runs this test program again as the uploader on the data directory `dir`;
// the Orbit address is in the environment already. -1 when it cannot start.
pid_t StartUploader(const fs::path& dir) {
    // Set in the parent because the child inherits the environment through fork and execv. Both
    // variables are removed again below, so that no later child takes on the role by accident.
    setenv(CHILD_ROLE_VARIABLE, "orbit-uploader", 1);
    setenv(UPLOADER_DIR_VARIABLE, dir.c_str(), 1);
    // The link names the running executable. The path and argv are built before the fork, since
    // allocating memory in the child could block on a lock that another thread held at that
    // moment.
    std::string self = fs::read_symlink("/proc/self/exe").string();
    char* argv[] = {self.data(), nullptr};
    pid_t child = fork();
    if (child == 0) {
        // Only exec between fork and exec: the other threads' locks are not ours.
        execv(self.c_str(), argv);
        // Reached when exec fails. _exit skips the exit handlers and static destructors copied
        // from the parent, and the test's waitpid then sees that the child has ended.
        _exit(127);
    }
    unsetenv(CHILD_ROLE_VARIABLE);
    unsetenv(UPLOADER_DIR_VARIABLE);
    return child;
}

// The first batch is answered and leaves the journal, the second is received but not answered.
// That fixes the moment of the kill without relying on timing.
TEST_F(OrbitCenterTest, AProgramKilledDuringAnUploadLeavesItsBatchForTheNextOneToResend) {
    WriteJournal(Now() - 100, 120);
    // The second upload is held until the program that sent it is gone.
    server.StallFrom(2);
    pid_t child = StartUploader(Paths::DataDir());
    ASSERT_NE(child, -1) << "could not start the uploading program: " << std::strerror(errno);
    // With WNOHANG, waitpid gives 0 while the child runs, so a child that ends early stops the
    // wait at once instead of after thirty seconds. The check on Arrived below decides which of
    // the two happened.
    WaitUntil([&] { return server.Arrived() == 2 || waitpid(child, nullptr, WNOHANG) != 0; });
    kill(child, SIGKILL);
    // The child must be gone before Release. Otherwise it could still hear the answer and drop the
    // batch that is meant to be left over.
    waitpid(child, nullptr, 0);
    ASSERT_EQ(server.Arrived(), 2) << "the uploading program did not get to its second upload";
    server.Release();
    // A held call counts as arrived but is recorded only once released. Waiting for the record
    // keeps it at index 1, ahead of the next run's calls.
    ASSERT_TRUE(WaitUntil([&] { return server.CallCount() == 2; }));

    // The next run of the game, on the same files.
    Init();
    // Three batches remain: records 50 to 99, records 100 to 119 and the "open". Five attempts
    // leave room to spare without looping for ever.
    for (int attempt = 0; attempt < 5 && !Journal().empty(); ++attempt) {
        ASSERT_TRUE(Upload());
    }
    EXPECT_TRUE(Journal().empty());
    EXPECT_FALSE(Upload());

    std::vector<OrbitServer::Call> calls = server.Calls();
    ASSERT_EQ(calls.size(), 5u);
    // The killed program never heard the answer to its second batch, so the
    // batch stayed in its file and went again: that batch, and only that one,
    // reached the service twice.
    EXPECT_EQ(Times(calls[0]), Range(0, 50));
    EXPECT_EQ(Times(calls[1]), Range(50, 100));
    EXPECT_EQ(Times(calls[2]), Range(50, 100));
    EXPECT_EQ(Times(calls[3]), Range(100, 120));
    // Last, the session the killed program opened, which the next run went on with.
    ASSERT_EQ(Times(calls[4]).size(), 1u);
    EXPECT_EQ(calls[4].p->At("logs")->At(0)->At("type")->OptString(), "open");
    EXPECT_EQ(calls[4].p->At("logs")->At(0)->At("sid")->OptString(), OrbitCenter::SessionID());
    // Every answered batch together: each record once.
    std::vector<int64_t> answered;
    // Call 1 is left out because its answer reached nobody; its records count through the resend
    // in call 2.
    for (size_t i : {0, 2, 3}) {
        std::vector<int64_t> times = Times(calls[i]);
        answered.insert(answered.end(), times.begin(), times.end());
    }
    EXPECT_EQ(answered, Range(0, 120));
}

// The times away lie on both sides of the thirty-second limit, and one lies in the future. A
// session that was last alive in the future is not continued, and gets no "close" record either.
TEST_F(OrbitCenterTest, ReopeningDecidesTheSessionByTheTimeAway) {
    struct Case {
        const char* name;
        int64_t away;
        std::vector<std::string> types;
        bool keeps;
    };
    const std::vector<Case> cases = {
        {"back after 20 s", 20, {}, true},
        {"back after 40 s", 40, {"close", "open"}, false},
        {"clock set back", -100, {"open"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrbitCenter::ForgetState();
        fs::remove_all(EventDir());
        fs::create_directories(EventDir());
        // A negative time away puts the stamp ahead of the clock: -100 gives a session last alive
        // 100 seconds from now.
        int64_t last = Now() - c.away;
        WriteSession("0123456789abcdef0123456789abcdef", last - 300, last);
        Init();
        EXPECT_EQ(Types(), c.types);
        EXPECT_EQ(OrbitCenter::SessionID() == "0123456789abcdef0123456789abcdef", c.keeps);
        std::vector<std::shared_ptr<JObject>> journal = Journal();
        // Two records occur in the 40-second case alone. The "close" belongs to the old session
        // and carries the time it was last alive, not the time of reopening.
        if (c.types.size() == 2) {
            EXPECT_EQ(journal[0]->At("sid")->OptString(), "0123456789abcdef0123456789abcdef");
            EXPECT_EQ(journal[0]->At("time")->OptLong(0), last);
        }
        if (!c.keeps) {
            const auto& open = journal.back();
            // The new id must be the one stored in the record, and consist of 32 lowercase
            // hexadecimal digits.
            EXPECT_EQ(open->At("sid")->OptString(), OrbitCenter::SessionID());
            EXPECT_EQ(OrbitCenter::SessionID().find_first_not_of("0123456789abcdef"),
                      std::string::npos);
            EXPECT_EQ(OrbitCenter::SessionID().size(), 32u);
        }
    }
}

TEST_F(OrbitCenterTest, ResumingAfterMoreThanThirtySecondsOpensANewSession) {
    Init();
    std::string first = OrbitCenter::SessionID();
    engine.RaisePause(true);
    // Pausing leaves a time stamp in the preferences; the default "0" stands for a missing one and
    // fails the check.
    EXPECT_GT(std::stoll(PreferenceStore::Default().GetString(OrbitCenter::ALIVE_KEY, "0")), 0);
    // Rewritten between pause and resume, so that the resume finds a session last alive 40 seconds
    // ago without the test having to wait.
    WriteSession(first, Now() - 100, Now() - 40);
    engine.RaisePause(false);
    EXPECT_NE(OrbitCenter::SessionID(), first);
    EXPECT_EQ(Types(), (std::vector<std::string>{"open", "close", "open"}));
}

TEST_F(OrbitCenterTest, AccountsLogInOnceAndAChangeOfAccountStartsANewSession) {
    Init();
    OrbitCenter::SetAccount("player-1", "none");
    // Naming the same account again must leave this count unchanged, since a login is recorded
    // once per account.
    size_t records = Journal().size();
    OrbitCenter::SetAccount("player-1", "none");
    EXPECT_EQ(Journal().size(), records);

    std::string firstSession = OrbitCenter::SessionID();
    OrbitCenter::SetAccount("player-2", "Mia");
    EXPECT_EQ(Types(), (std::vector<std::string>{"open", "login", "close", "open", "login"}));
    std::vector<std::shared_ptr<JObject>> journal = Journal();
    // The record's own time is put into the expected text because the clock reading is not known
    // beforehand. The names, order and values of the other fields are thus compared exactly.
    EXPECT_EQ(journal[1]->ToString(),
              JObject::Parse(R"({"type":"login","time":)" + journal[1]->At("time")->OptString() +
                             R"(,"sid":")" + firstSession + R"(","uid":"player-1","name":"none"})")
                  ->ToString());
    EXPECT_EQ(journal[2]->At("sid")->OptString(), firstSession);
    // The new session opens while the old account is still current, so its "open" names player-1.
    // The login that follows is the first record to name player-2.
    EXPECT_EQ(journal[3]->At("uid")->OptString(), "player-1");
    EXPECT_EQ(journal[4]->At("uid")->OptString(), "player-2");
    EXPECT_EQ(journal[4]->At("sid")->OptString(), OrbitCenter::SessionID());
    EXPECT_EQ(OrbitCenter::CurUid(), "player-2");
}

TEST_F(OrbitCenterTest, RecordsWrittenDuringAnUploadWaitInPendingAndFollowIt) {
    Init();
    // Must come before SendLogs, so that the upload is still unanswered when the login is
    // recorded. Journal skips "pending", which is why the login is not listed until the answer has
    // come.
    server.Stall();
    ASSERT_TRUE(OrbitCenter::SendLogs());
    OrbitCenter::SetAccount("player-1", "none");
    ASSERT_TRUE(fs::exists(EventDir() / "pending"));
    EXPECT_EQ(Types(), (std::vector<std::string>{"open"}));
    server.Release();
    AwaitAnswer();
    // The answer removes the uploaded file and turns "pending" into a numbered journal file, which
    // the next upload can take.
    EXPECT_FALSE(fs::exists(EventDir() / "pending"));
    EXPECT_EQ(Types(), (std::vector<std::string>{"login"}));
    ASSERT_TRUE(Upload());
    EXPECT_TRUE(Journal().empty());
}

TEST_F(OrbitCenterTest, AnswersBringTheHeartbeatAndTheServiceConfiguration) {
    std::vector<std::string> told;
    // Added before Init because Init itself announces the configuration, here the empty one as no
    // file exists yet.
    OrbitCenter::OnConfigInited().Add(
        [&](const std::shared_ptr<JObject>& config) { told.push_back(config->ToString()); });
    Init();
    EXPECT_EQ(told, (std::vector<std::string>{"{}"}));
    server.SetPayload(R"({"hbTime":2,"config":{"CheckUpdateURL":"u"}})");
    ASSERT_TRUE(Upload());
    EXPECT_EQ(OrbitCenter::HbInterval(), 2);
    EXPECT_EQ(OrbitCenter::Config()->ToString(), R"({"CheckUpdateURL":"u"})");
    EXPECT_EQ(told.back(), R"({"CheckUpdateURL":"u"})");
    EXPECT_EQ(JObject::Parse(Read(Paths::DataDir() / "orbit" / "param"))->ToString(),
              R"({"hbInterval":2})");
    EXPECT_EQ(Read(Paths::DataDir() / "orbit" / "config"), R"({"CheckUpdateURL":"u"})");

    // The heartbeat follows unscaled time.
    Time::SetTimeScale(0);
    // Just past the two-second interval. With the time scale at 0, a heartbeat tied to scaled time
    // would not fall due.
    runner.RunFor(2.1);
    EXPECT_TRUE(Await([&] {
        for (const OrbitServer::Call& call : server.Calls()) {
            if (call.path == "/api/report/alive") {
                return call.p->At("sessionId")->OptString() == OrbitCenter::SessionID();
            }
        }
        return false;
    }));
    // The scale is global and would otherwise carry over into later tests.
    Time::SetTimeScale(1);

    // The next process reads them back.
    OrbitCenter::ForgetState();
    Init();
    EXPECT_EQ(OrbitCenter::HbInterval(), 2);
    EXPECT_EQ(OrbitCenter::Config()->ToString(), R"({"CheckUpdateURL":"u"})");
}

// A configuration nested this deep overflowed the stack when it was merged, and
// again at every start once it was kept.
TEST_F(OrbitCenterTest, AnswersAndKeptConfigurationsNestedTooDeepAreRefused) {
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    Init();
    server.SetPayload(R"({"hbTime":2,"config":{"CheckUpdateURL":"u"}})");
    ASSERT_TRUE(Upload());
    server.SetPayload(R"({"hbTime":3,"config":{"deep":)" + deep + "}}");
    OrbitCenter::SetAccount("player-1", "none");
    ASSERT_TRUE(Upload());
    EXPECT_EQ(OrbitCenter::HbInterval(), 2);
    EXPECT_EQ(OrbitCenter::Config()->ToString(), R"({"CheckUpdateURL":"u"})");
    EXPECT_EQ(Read(Paths::DataDir() / "orbit" / "config"), R"({"CheckUpdateURL":"u"})");

    server.AnswerNext(R"({"P":)" + deep + "}");
    std::string error;
    bool done = false;
    OrbitCenter::RequestAPI("Feedback.RedPoint", JObject::Parse("{}"),
                            [&](std::string, std::string err, JTokenPtr ret) {
                                error = err;
                                EXPECT_TRUE(ret->IsNone());
                                done = true;
                            });
    ASSERT_TRUE(Await([&] { return done; }));
    EXPECT_EQ(error, "Response format error: the answer nests deeper than 64 levels (line 1)");

    // A configuration kept by an earlier version, too deep or too long, is left out.
    for (const std::string& kept :
         {R"({"deep":)" + deep + "}", R"({"long":")" + std::string(2u << 20, 'x') + R"("})"}) {
        OrbitCenter::ForgetState();
        Write(Paths::DataDir() / "orbit" / "config", kept);
        Init();
        EXPECT_EQ(OrbitCenter::Config()->ToString(), "{}");
    }
}

// HTTP 500 leaves it open whether the service took the batch, so it is kept. An answer with "E"
// proves that the batch arrived, and sending it again would not help.
TEST_F(OrbitCenterTest, AServiceErrorCountsTheBatchAsDeliveredAndATransportErrorKeepsIt) {
    Init();
    server.FailNext(1);
    ASSERT_TRUE(Upload());
    EXPECT_EQ(Types(), (std::vector<std::string>{"open"}));
    server.ErrorNext("bad batch");
    ASSERT_TRUE(Upload());
    EXPECT_TRUE(Journal().empty());
}

TEST_F(OrbitCenterTest, RequestAPIReportsEachKindOfAnswer) {
    // Transport errors and service errors reach the callback in separate arguments. When "E" is
    // present, the result is null even though the answer also carries a "P".
    struct Case {
        const char* answer;
        std::string netErr, err, ret;
    };
    const std::vector<Case> cases = {
        {R"({"P":{"a":1}})", "", "", R"({"a":1})"},
        {R"({"E":"no such player","P":1})", "", "no such player", "null"},
        {R"([1,2])", "", "Response format error!", "null"},
        {"not json", "", "Response format error!", "null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        server.AnswerNext(c.answer);
        bool done = false;
        OrbitCenter::RequestAPI("Feedback.RedPoint", JObject::Parse("{}"),
                                [&](std::string netErr, std::string err, JTokenPtr ret) {
                                    EXPECT_EQ(netErr, c.netErr);
                                    EXPECT_EQ(err, c.err);
                                    EXPECT_EQ(ret->ToString(), c.ret);
                                    done = true;
                                });
        ASSERT_TRUE(Await([&] { return done; }));
        // The dotted method name becomes a lowercase path with a slash in place of the dot.
        EXPECT_EQ(server.Calls().back().path, "/api/feedback/redpoint");
    }
}

TEST_F(OrbitCenterTest, WithoutAnAddressUploadsFailAtOnceAndTheJournalStays) {
    unsetenv(OrbitCenter::URL_VARIABLE);
    Init();
    ASSERT_TRUE(Upload());
    EXPECT_EQ(Types(), (std::vector<std::string>{"open"}));
    EXPECT_EQ(server.CallCount(), 0);
    std::string error;
    OrbitCenter::RequestAPI("Report.Alive", JObject::Parse("{}"),
                            [&](std::string netErr, std::string, JTokenPtr) { error = netErr; });
    EXPECT_NE(error.find("OrbitURL"), std::string::npos) << error;
    EXPECT_EQ(error,
              "the Orbit service has no address: set \"OrbitURL\" in assets/deploy.json or the "
              "variable TABBY_ORBIT_URL");
}

TEST_F(OrbitCenterTest, AnOpeningBatchWithoutAppIdIsNotSentAndSaysSoOnce) {
    OrbitCenter::Init(std::make_shared<TestOrbitConfig>(""));
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(OrbitCenter::SendLogs());
    }
    EXPECT_FALSE(OrbitCenter::IsSendingLog());
    EXPECT_EQ(Types(), (std::vector<std::string>{"open"}));
    std::ifstream log(Log::FilePath());
    int lines = 0;
    for (std::string line; std::getline(log, line);) {
        // Adds 1 for a line that contains the message and 0 for any other.
        lines += line.find("Report failed: AppID is null") != std::string::npos;
    }
    EXPECT_EQ(lines, 1) << "a failure that stays the same is logged once, not at every try";
}

TEST_F(OrbitCenterTest, TheTimerTriesABatchThatCouldNotGoOnlyAfterTheSendInterval) {
    struct Case {
        const char* name;
        std::string appIdAtStart;
        int uploads;
    };
    const Case cases[] = {
        {"app id from the start", "tabby-app", 1},
        // Refused at the first tick; the app id that comes a second later waits
        // for the send interval, which no run of a few frames reaches.
        {"app id a second late", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrbitCenter::ForgetState();
        // A new player: the session opens with a record that names the app.
        fs::remove_all(Paths::DataDir() / "orbit");
        fs::create_directories(EventDir());
        int before = server.CallCount();
        auto config = std::make_shared<TestOrbitConfig>(c.appIdAtStart);
        OrbitCenter::Init(config);
        runner.RunFor(1.1);
        // OrbitCenter holds the same object, so it sees the new id without another Init.
        config->SetAppID("tabby-app");
        runner.RunFor(3);
        // Lets an upload still under way finish, so that the count below includes it.
        ASSERT_TRUE(AwaitAnswer());
        EXPECT_EQ(server.CallCount() - before, c.uploads);
    }
}

// The old session was last alive ten seconds ago, within the limit, so it goes on and no "open"
// joins the migrated login. Removing the keys is what keeps a later start from moving the values
// again.
TEST_F(OrbitCenterTest, OldPreferenceValuesMoveToTheFilesOnce) {
    PreferenceStore& prefs = PreferenceStore::Default();
    int64_t start = Now() - 100;
    prefs.SetInt("O_HB_INTERVAL", 7);
    prefs.SetString("O_CONFIG", R"({"a":1})");
    prefs.SetString(OrbitCenter::ALIVE_KEY, std::to_string(Now() - 10));
    prefs.SetString("O_SESSION_NOW", "old-session," + std::to_string(start));
    prefs.SetString("O_SESSION_LOG", R"([{"type":"login","time":5}])");
    Init();
    EXPECT_EQ(OrbitCenter::HbInterval(), 7);
    EXPECT_EQ(OrbitCenter::Config()->ToString(), R"({"a":1})");
    // Away for ten seconds: the old session goes on.
    EXPECT_EQ(OrbitCenter::SessionID(), "old-session");
    EXPECT_EQ(Types(), (std::vector<std::string>{"login"}));
    for (const char* key :
         {"O_HB_INTERVAL", "O_CONFIG", OrbitCenter::ALIVE_KEY, "O_SESSION_NOW", "O_SESSION_LOG"}) {
        EXPECT_FALSE(prefs.HasKey(key)) << key;
    }
}

TEST_F(OrbitCenterTest, DamagedFilesReadAsEmpty) {
    // The smaller number makes this the older file, so it goes up first, as an empty batch because
    // it holds no array. That clears it out of the way of the next file.
    Write(EventDir() / std::to_string(Now() - 60), R"({"not":"an array"})");
    Write(EventDir() / std::to_string(Now() - 50), R"([1,"x",{"type":"login","time":1}])");
    Write(EventDir() / "pending", "[1,");
    Write(Paths::DataDir() / "orbit" / "config", "[]");
    Write(Paths::DataDir() / "orbit" / "session", "garbage");
    Init();
    EXPECT_EQ(OrbitCenter::Config()->ToString(), "{}");
    EXPECT_EQ(Types(), (std::vector<std::string>{"login", "open"}));
    // Only the records go up.
    ASSERT_TRUE(Upload());
    ASSERT_TRUE(Upload());
    std::vector<OrbitServer::Call> calls = server.Calls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0].p->At("logs")->ToString(), "[]");
    // The newer file went on as the current one, with the new session's open.
    EXPECT_EQ(calls[1].p->At("logs")->At(0)->ToString(), R"({"type":"login","time":1})");
    // The number and the string from the damaged array are dropped, which leaves the login and the
    // new "open".
    EXPECT_EQ(calls[1].p->At("logs")->Count(), 2);
}

TEST_F(OrbitCenterTest, TheFeedbackRedPointAsksForTheCurrentAccount) {
    Init();
    OrbitCenter::SetAccount("p1", "none");
    struct Case {
        const char* payload;
        bool news;
    };
    for (const Case& c : {Case{"true", true}, Case{"false", false}, Case{"\"yes\"", false}}) {
        SCOPED_TRACE(c.payload);
        server.SetPayload(c.payload);
        // Empty until the callback runs, which tells an answer of false from no answer yet.
        std::optional<bool> heard;
        OrbitCenter::CheckFeedbackRedPoint("someone-else", [&](bool news) { heard = news; });
        ASSERT_TRUE(Await([&] { return heard.has_value(); }));
        EXPECT_EQ(*heard, c.news);
        std::vector<OrbitServer::Call> calls = server.Calls();
        // Searched from the back, so that the request of this round is found and not one from an
        // earlier round. It names p1 although the caller passed another id.
        auto asked = std::find_if(calls.rbegin(), calls.rend(), [](const OrbitServer::Call& call) {
            return call.path == "/api/feedback/redpoint";
        });
        ASSERT_NE(asked, calls.rend());
        EXPECT_EQ(asked->p->ToString(), R"({"appId":"tabby-app","udid":"device-1","uid":"p1"})");
    }
    // A failed request still reaches the callback, as false, so a caller is not left waiting.
    server.FailNext(1);
    std::optional<bool> heard;
    OrbitCenter::CheckFeedbackRedPoint("p1", [&](bool news) { heard = news; });
    ASSERT_TRUE(Await([&] { return heard.has_value(); }));
    EXPECT_FALSE(*heard);
}

TEST_F(OrbitCenterTest, TheSessionIsMarkedAliveEveryFiveSecondsOfUnscaledTime) {
    // A session that was alive a little while ago goes on.
    const std::string id = "session-1";
    WriteSession(id, Now() - 20, Now() - 20);
    Init();
    ASSERT_EQ(OrbitCenter::SessionID(), id);
    Time::SetTimeScale(0);
    runner.RunFor(5.1);
    Time::SetTimeScale(1);
    std::shared_ptr<JObject> session = JObject::Parse(Read(Paths::DataDir() / "orbit" / "session"));
    EXPECT_EQ(session->At("se")->OptString(), id);
    // Starting from a stamp 20 seconds old, the value must have moved up to the present; the one
    // second of slack covers a clock tick between writing and checking.
    EXPECT_GE(session->At("last")->OptLong(0), Now() - 1);
}

TEST_F(OrbitCenterTest, ServiceAddressesFollowTheBaseAddress) {
    setenv(OrbitCenter::URL_VARIABLE, "https://orbit.example/", 1);
    // The slash at the end of the base address must not be doubled in the results. Before Init
    // there is no configuration or account, so the feedback address ends in an empty uid.
    EXPECT_EQ(OrbitCenter::CheckUpdateURL(), "https://orbit.example/api/update/check");
    EXPECT_EQ(OrbitCenter::FeedBackURL(), "https://orbit.example/feedback?uid=");
    Init();
    OrbitCenter::SetAccount("p1", "none");
    EXPECT_EQ(OrbitCenter::FeedBackURL(),
              "https://orbit.example/feedback?appId=tabby-app&udid=device-1&uid=p1");
}

}  // namespace
}  // namespace tabby
