/*
 * Checks the component that holds a player's counts, times, flags and statistics and keeps them in
 * the SaveStore. Tests set up stored rows or the clock first, then create the controller, change
 * its values and compare both the controller and the store. Creating a second controller after
 * destroying the first plays the part of the next program run. The data directory, the clock and
 * the TZ variable are shared by the process, so the order of setting them and creating the
 * controller matters. A separate test forks a child and kills it to see which writes survive.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "data/PublicDataController.h"
#include "engine/base/LogWatch.h"
#include "engine/base/Paths.h"
#include "engine/scene/Engine.h"
#include "engine/store/SaveStore.h"
#include "engine/store/SqliteDatabase.h"
#include "engine/time/TimeUtil.h"

namespace tabby {
namespace {

// 2026-12-23 10:00:00 UTC and the last and first second around the next UTC midnight.
constexpr std::int64_t MORNING = 1798020000;
constexpr std::int64_t LAST_SECOND = 1798070399;
constexpr std::int64_t NEXT_DAY = 1798070400;

class PublicDataControllerTest : public ::testing::Test {
protected:
    // Each test starts with no profile, also when the tests share one process.
    void SetUp() override {
        Paths::SetDataDir(_home / TestName());
        // The clock is fixed so that the tests on days do not depend on when they run.
        TimeUtil::SetNowForTest(MORNING);
    }
    void TearDown() override { Paths::SetDataDir(_home); }

    static std::string TestName() {
        return ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }

    // The node belongs to the engine and the returned pointer is only borrowed. It is good until
    // the node is destroyed.
    PublicDataController* Create() {
        Node* node = _engine.CreateRoot("PublicData");
        return node->AddComponent<PublicDataController>();
    }

    const std::filesystem::path _home = Paths::DataDir();
    Engine _engine;
};

TEST_F(PublicDataControllerTest, FirstRunWritesEveryDefault) {
    PublicDataController* data = Create();
    EXPECT_EQ(PublicDataController::Ins(), data);
    EXPECT_EQ(data->gemCount.Value(), 60);
    EXPECT_EQ(data->tool1Count.Value(), 1);

    SaveStore& store = SaveStore::Default();
    const std::pair<const char*, int> ints[] = {
        {"exp", 0},
        {"upgrade_times", 0},
        {"best_score", 0},
        {"lastScore", 0},
        {"tool1_count", 1},
        {"tool2_count", 0},
        {"tool3_count", 0},
        {"gem_count", 60},
        {"finish_game_times", 0},
        {"today_merge_count", 0},
    };
    // Reads the store and not the controller, so a default that lived only in memory would fail
    // here.
    for (const auto& [key, value] : ints) {
        EXPECT_EQ(store.Load<int>(key), value) << key;
    }
    for (const char* key : {"is_finish_game", "is_finish_tutorial", "is_click_rate_us"}) {
        EXPECT_FALSE(store.Load<bool>(key)) << key;
    }
    for (const char* key : {"last_ad_gem_time", "last_show_lock_time", "last_merge_time"}) {
        EXPECT_EQ(store.Load<std::int64_t>(key), 0) << key;
    }
}

TEST_F(PublicDataControllerTest, StoredValuesWinOverDefaultsOnTheNextRun) {
    PublicDataController* first = Create();
    // Zero differs from the default of 1, so the second run would show it if a stored zero were
    // taken for a missing value.
    first->tool1Count.SetValue(0);
    first->gemCount.SetValue(7);
    first->lastAdGemTime.SetValue(NEXT_DAY);
    first->isFinishTutorial.SetValue(true);
    Destroy(first->GetNode());
    // After Destroy one frame is stepped before Ins is expected to be null. The next controller
    // then starts with no other one alive and has to take its values from the store.
    _engine.Step(0.016f);
    EXPECT_EQ(PublicDataController::Ins(), nullptr);

    PublicDataController* second = Create();
    EXPECT_EQ(second->tool1Count.Value(), 0);
    EXPECT_EQ(second->gemCount.Value(), 7);
    EXPECT_EQ(second->lastAdGemTime.Value(), NEXT_DAY);
    EXPECT_TRUE(second->isFinishTutorial.Value());
}

TEST_F(PublicDataControllerTest, EverySetRunsListenersAndWritesEvenWhenUnchanged) {
    PublicDataController* data = Create();
    std::vector<std::pair<int, int>> seen;
    // The listener gets the old and the new value, and by the time it runs the value itself
    // already reads as the new one.
    data->gemCount.OnValueChange.Add([&](int oldValue, int newValue) {
        EXPECT_EQ(data->gemCount.Value(), newValue);
        seen.emplace_back(oldValue, newValue);
    });
    // Changed behind the value's back: the next set must write again.
    SaveStore::Default().Store("gem_count", 1);
    // Setting 60 over 60 still reports the pair {60, 60}; the set to 75 then reports {60, 75}.
    data->gemCount.SetValue(60);
    data->gemCount.SetValue(75);
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{60, 60}, {60, 75}}));
    EXPECT_EQ(SaveStore::Default().Load<int>("gem_count"), 75);
}

TEST_F(PublicDataControllerTest, EachToolKindHasItsOwnCountAndGemsAreNoTool) {
    PublicDataController* data = Create();
    const std::pair<ToolType, const char*> tools[] = {
        {ToolType::Tool1, "tool1_count"},
        {ToolType::Tool2, "tool2_count"},
        {ToolType::Tool3, "tool3_count"},
    };
    for (const auto& [tool, key] : tools) {
        // Stops the test on null, since the next line dereferences the pointer.
        ASSERT_NE(data->ToolCount(tool), nullptr) << key;
        EXPECT_EQ(data->ToolCount(tool)->Name, key);
    }
    EXPECT_EQ(data->ToolCount(ToolType::Gem), nullptr);

    data->AddTools(ToolType::Tool2, 3);
    // ToolCount has no value for gems, so this call must change nothing: gems stay at 60 and no
    // tool count moves by 5.
    data->AddTools(ToolType::Gem, 5);
    EXPECT_EQ(data->tool1Count.Value(), 1);
    EXPECT_EQ(data->tool2Count.Value(), 3);
    EXPECT_EQ(data->tool3Count.Value(), 0);
    EXPECT_EQ(data->gemCount.Value(), 60) << "gems are not added as a tool";
    EXPECT_EQ(SaveStore::Default().Load<int>("tool2_count"), 3);
}

// Writes `value` (SQL) under `key` as the store would a value of `kind`.
void StoreRaw(const char* key, const char* kind, const std::string& value) {
    SqliteDatabase::Statement(SaveStore::Default().Database(),
                              "INSERT OR REPLACE INTO entries (key, kind, value) VALUES ('" +
                                  std::string(key) + "', '" + kind + "', " + value + ")")
        .Run();
}

TEST_F(PublicDataControllerTest, DamagedStoredValuesAreKeptAsideAndStartFromTheirDefault) {
    struct Case {
        const char* key;
        const char* kind;
        std::string stored;
        const char* fault;
    };
    // The rows cover different ways to be damaged: too large for an int, not a whole number, not a
    // number at all, the wrong kind, and a proper number outside the allowed range. The value -3,
    // for example, fits an int but falls below the lower limit of 0.
    const Case cases[] = {
        {"gem_count", "int", "1099511627776", "holds 1099511627776, beyond the range of a int"},
        {"exp", "int", "1e300", "holds 1.0e+300, which is no whole number"},
        {"upgrade_times", "int", "2.5", "holds 2.5, which is no whole number"},
        {"tool1_count", "int", "-3", "it holds -3, outside 0 to 2147483647"},
        {"finish_game_times", "int", "'many'", "holds many, which is no whole number"},
        {"best_score", "long", "12", "holds a value of type long, not int"},
        {"last_show_lock_time", "long", "-9223372036854775808",
         "it holds -9223372036854775808, outside 0 to 253402300799"},
        {"last_merge_time", "long", "9223372036854775807",
         "it holds 9223372036854775807, outside 0 to 253402300799"},
    };
    for (const Case& c : cases) {
        // The rows must be in the store before Create, because the controller loads its values
        // when it is created. The LogWatch below has to exist by then too, or it would miss the
        // messages.
        StoreRaw(c.key, c.kind, c.stored);
    }
    LogWatch log;
    PublicDataController* data = Create();
    EXPECT_EQ(data->gemCount.Value(), 60);
    EXPECT_EQ(data->exp.Value(), 0);
    EXPECT_EQ(data->upgradeTimes.Value(), 0);
    EXPECT_EQ(data->tool1Count.Value(), 1);
    EXPECT_EQ(data->finishGameTimes.Value(), 0);
    EXPECT_EQ(data->bestScore.Value(), 0);
    EXPECT_EQ(data->lastShowLockTime.Value(), 0);
    EXPECT_EQ(data->lastMergeTime.Value(), 0);
    // The day's count works from the fresh time.
    data->AddTodayMergeCount(2);
    EXPECT_EQ(data->GetTodayMergeCount(), 2);

    std::vector<std::string> keys = SaveStore::Default().Keys();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Each damaged key is reported once, and the reason appears once in the log as well.
        EXPECT_EQ(log.Count(std::string("[Profile] \"") + c.key + "\" is damaged ("), 1);
        EXPECT_EQ(log.Count(c.fault), 1);
        // The damaged value is kept, untouched, under a key of its own.
        std::string prefix = std::string(c.key) + ".broken-";
        // Only the start of the new key is known to the test, so it is looked up by prefix.
        auto kept = std::find_if(keys.begin(), keys.end(),
                                 [&](const std::string& key) { return key.starts_with(prefix); });
        ASSERT_NE(kept, keys.end());
        // quote() returns the value as an SQL literal, with the quotes around text, so it can be
        // compared with the string that StoreRaw pasted in.
        SqliteDatabase::Statement query(SaveStore::Default().Database(),
                                        "SELECT kind, quote(value) FROM entries WHERE key = ?1");
        query.Bind(1, *kept);
        ASSERT_TRUE(query.Step());
        EXPECT_EQ(query.Text(0), c.kind);
        // SQLite writes the real number 1e300 back as 1.0e+300, so that one case needs another
        // spelling.
        EXPECT_EQ(query.Text(1), c.stored == "1e300" ? "1.0e+300" : c.stored);
    }
}

TEST_F(PublicDataControllerTest, CountsAddUpWithinTheirRangeAndNeverWrap) {
    StoreRaw("gem_count", "int", "2147483647");
    StoreRaw("exp", "int", "2147483600");
    StoreRaw("today_merge_count", "int", "2147483640");
    // A last merge earlier on the same day makes the stored count still valid today. Without it
    // the count would not carry on from 2147483640.
    StoreRaw("last_merge_time", "long", std::to_string(MORNING));
    PublicDataController* data = Create();
    EXPECT_EQ(data->gemCount.Value(), INT32_MAX);
    // 2147483647 + 60 does not fit an int, so the count stays at the upper limit, in memory and in
    // the store.
    data->gemCount.Add(60);
    EXPECT_EQ(data->gemCount.Value(), INT32_MAX);
    EXPECT_EQ(SaveStore::Default().Load<int>("gem_count"), INT32_MAX);
    // The sum is 2147483647 - 2147483648 = -1, which is below the range and becomes 0.
    data->gemCount.Add(INT32_MIN);
    EXPECT_EQ(data->gemCount.Value(), 0);
    data->exp.Add(100);
    EXPECT_EQ(data->exp.Value(), INT32_MAX);
    data->tool2Count.Add(-5);
    EXPECT_EQ(data->tool2Count.Value(), 0);
    // 2147483640 + 10 passes the limit by 3, so the day's count also stops at INT32_MAX.
    data->AddTodayMergeCount(10);
    EXPECT_EQ(data->GetTodayMergeCount(), INT32_MAX);
}

TEST_F(PublicDataControllerTest, MergeCountStartsAgainOnEachUtcDay) {
    PublicDataController* data = Create();
    data->AddTodayMergeCount(2);
    TimeUtil::SetNowForTest(LAST_SECOND);
    data->AddTodayMergeCount(3);
    EXPECT_EQ(data->GetTodayMergeCount(), 5);
    EXPECT_EQ(SaveStore::Default().Load<std::int64_t>("last_merge_time"), LAST_SECOND);

    TimeUtil::SetNowForTest(NEXT_DAY);
    // Reading on a new day gives 0 but changes nothing: the value and the store still hold
    // yesterday's 5.
    EXPECT_EQ(data->GetTodayMergeCount(), 0);
    EXPECT_EQ(data->todayMergeCount.Value(), 5);
    EXPECT_EQ(SaveStore::Default().Load<int>("today_merge_count"), 5);

    // The first addition of the new day replaces the old count, giving 4 and not 5 + 4 = 9, and it
    // moves the stored time along.
    data->AddTodayMergeCount(4);
    EXPECT_EQ(data->GetTodayMergeCount(), 4);
    EXPECT_EQ(SaveStore::Default().Load<int>("today_merge_count"), 4);
    EXPECT_EQ(SaveStore::Default().Load<std::int64_t>("last_merge_time"), NEXT_DAY);
}

TEST_F(PublicDataControllerTest, TheDayEndsAtUtcMidnightWhateverTheLocalZone) {
    const char* saved = std::getenv("TZ");
    // Copied at once, because the text getenv points to may change when TZ is set below.
    std::string previous = saved != nullptr ? saved : "";
    // 14:59:59 and 15:00:00 UTC straddle midnight at UTC+9 and are one
    // UTC day; 23:59:59 and 00:00:00 UTC are two UTC days but one day at UTC-8.
    struct Case {
        const char* zone;
        std::int64_t first;
        std::int64_t second;
        int expected;
    };
    // In POSIX zone names the sign counts westwards, so JST-9 is nine hours ahead of UTC and PST8
    // eight hours behind. The first pair crosses local midnight only and must count 2; the second
    // crosses UTC midnight only and must count 1.
    const Case cases[] = {
        {"JST-9", MORNING + 5 * 3600 - 1, MORNING + 5 * 3600, 2},
        {"PST8", LAST_SECOND, NEXT_DAY, 1},
    };
    PublicDataController* data = Create();
    for (const auto& c : cases) {
        setenv("TZ", c.zone, 1);
        // Makes the C library take up the new TZ value.
        tzset();
        data->todayMergeCount.SetValue(0);
        TimeUtil::SetNowForTest(c.first);
        data->AddTodayMergeCount(1);
        TimeUtil::SetNowForTest(c.second);
        data->AddTodayMergeCount(1);
        EXPECT_EQ(data->GetTodayMergeCount(), c.expected) << c.zone;
    }
    // A variable that was not set before is removed again and not left behind as an empty one.
    if (saved != nullptr) {
        setenv("TZ", previous.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

// A child process writes profile values as fast as it can and reports each write
// once it has returned; it is killed in the middle. Every reported write must be
// in the store afterwards, and the store must open cleanly.
TEST(PublicDataCrashTest, KillingTheProgramLosesAtMostTheWriteInFlight) {
    for (int round = 0; round < 3; ++round) {
        std::filesystem::path dir = Paths::DataDir() / ("kill" + std::to_string(round));
        std::filesystem::create_directories(dir);
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            // Changes the data directory in the child alone, because after the fork the two
            // processes have separate memory.
            Paths::SetDataDir(dir);
            Engine engine;
            auto* data = engine.CreateRoot("PublicData")->AddComponent<PublicDataController>();
            for (int i = 1;; ++i) {
                // The order is what the parent's checks rest on: first exp, then the numbered
                // entry, and the report only after both calls have returned.
                data->exp.SetValue(i);
                SaveStore::Default().Store("write_" + std::to_string(i), i);
                if (write(pipeFds[1], &i, sizeof i) != sizeof i) {
                    // Leaves without running the exit handlers and test framework code that the
                    // child inherited from the parent.
                    _exit(1);
                }
            }
        }
        // The parent must give up its writing end. While any writer is open, the reading loop
        // after the kill would wait forever instead of seeing the end of the pipe.
        close(pipeFds[1]);
        int last = 0;
        // Gives 100, 137 and 174, so each round kills the child after a different number of
        // writes.
        const int target = 100 + 37 * round;
        while (last < target && read(pipeFds[0], &last, sizeof last) == sizeof last) {
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // Reports already sent before the kill.
        int more = 0;
        // Reports may still be waiting in the pipe. The last of them sets the mark up to which all
        // writes must be found.
        while (read(pipeFds[0], &more, sizeof more) == sizeof more) {
            last = more;
        }
        close(pipeFds[0]);
        // Confirms that the child ended by a signal and did not leave its loop through _exit.
        ASSERT_TRUE(WIFSIGNALED(status));
        ASSERT_GE(last, target);

        auto store = SaveStore::Open(dir / SaveStore::DEFAULT_FILE_NAME);
        EXPECT_TRUE(store->Database().MovedAside().empty());
        for (int i = 1; i <= last; ++i) {
            ASSERT_EQ(store->Load<int>("write_" + std::to_string(i)), i);
        }
        int exp = store->Load<int>("exp");
        // exp is written before the entry with the same number, so the kill may fall between that
        // write and its report. With last = 140, exp can be 140 or 141.
        EXPECT_TRUE(exp == last || exp == last + 1) << exp << " after " << last;
        EXPECT_EQ(store->Load<int>("gem_count"), 60);
    }
}

TEST_F(PublicDataControllerTest, StatisticsAreOneRecordThatTheNextRunReads) {
    PublicDataController* data = Create();
    EXPECT_EQ(data->Stats(), PlayStats());
    data->RecordRound({.score = 900,
                       .level = 4,
                       .rowsCleared = 20,
                       .longestCombo = 3,
                       .toolsUsed = 2,
                       .dailyDate = 20261223});
    // The first figure is gems earned and the second gems spent, as the check of gemsSpent below
    // shows.
    data->RecordGems(30, 100);
    EXPECT_EQ(SaveStore::Default().LoadRecord("play_stats"), data->Stats().ToText());
    // A copy is needed, since the controller that owns the statistics is destroyed before the
    // comparison.
    PlayStats stats = data->Stats();
    Destroy(data->GetNode());
    _engine.Step(0);
    EXPECT_EQ(Create()->Stats(), stats);
    EXPECT_EQ(stats.dailyBest, 900);
    EXPECT_EQ(stats.gemsSpent, 100);
}

TEST_F(PublicDataControllerTest, DamagedStatisticsAreKeptAsideAndStartAgain) {
    // The first case has the right kind but a record cut short; the second has a value of the
    // wrong kind.
    const std::pair<const char*, const char*> cases[] = {
        {"record", "'1 3 60'"},
        {"int", "12"},
    };
    for (const auto& [kind, stored] : cases) {
        SCOPED_TRACE(kind);
        // Each case gets a directory of its own. Otherwise the ".broken-" entry from the first
        // case would satisfy the search in the second.
        Paths::SetDataDir(_home / (TestName() + kind));
        StoreRaw("play_stats", kind, stored);
        LogWatch log;
        PublicDataController* data = Create();
        EXPECT_EQ(data->Stats(), PlayStats());
        EXPECT_EQ(log.Count("[Profile] \"play_stats\" is damaged ("), 1);
        std::vector<std::string> keys = SaveStore::Default().Keys();
        EXPECT_TRUE(std::any_of(keys.begin(), keys.end(), [](const std::string& key) {
            return key.starts_with("play_stats.broken-");
        }));
        Destroy(data->GetNode());
        _engine.Step(0);
    }
}

}  // namespace
}  // namespace tabby
