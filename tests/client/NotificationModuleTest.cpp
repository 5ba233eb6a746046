/*
 * Checks when local reminders are handed to the platform and when they are cancelled.
 * NotificationModuleTest calls the module directly and reads the recorded calls, ClientModulesTest
 * starts a whole client and pauses and resumes the engine, and NotificationTimeTest checks the
 * time calculation in a fixed zone. Expected times are either bracketed by two clock readings or
 * worked out separately from Unix seconds, so the tests don't depend on the moment they run.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/AdsModule.h"
#include "client/AnalytcsModule.h"
#include "client/EventModule.h"
#include "client/LoginModule.h"
#include "client/NativeFixture.h"
#include "client/NativeModule.h"
#include "client/NotificationModule.h"
#include "client/WordFilterModule.h"

namespace tabby {
namespace {

// Named like every recorded call: LocalNotification has id 36 and CleanNotification 37.
constexpr const char* LOCAL_NOTIFICATION = "m36";
constexpr const char* CLEAN_NOTIFICATION = "m37";

int64_t NowMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Only the message and the hour are set. The title keeps its default, which is why the tests
// expect an empty first argument.
std::shared_ptr<NotificationInfo> Reminder(std::string message, int hour) {
    auto info = std::make_shared<NotificationInfo>();
    info->Message = std::move(message);
    info->Time.Hour = hour;
    return info;
}

class NotificationModuleTest : public NativeFixture {
protected:
    // The client's Init isn't run here, so the two modules these tests need are added by hand.
    NotificationModuleTest() {
        client->AddModule(client->Native);
        client->AddModule(client->Notification);
    }

    NotificationModule& Module() { return *client->Notification; }
    std::vector<std::string> Messages() const {
        std::vector<std::string> messages;
        // A schedule call carries title, message, time in milliseconds and the daily flag, in that
        // order.
        for (const auto& call : side->CallsOf(LOCAL_NOTIFICATION)) {
            messages.push_back(std::get<std::string>(call.args[1]));
        }
        return messages;
    }
};

TEST_F(NotificationModuleTest, InitCancelsWhatAnEarlierRunLeftScheduledThenFinishes) {
    bool done = false;
    Module().Init([&] { done = true; });
    EXPECT_EQ(side->CallsOf(CLEAN_NOTIFICATION).size(), 1u);
    // No frame was stepped: the module finishes inside Init and waits for no answer.
    EXPECT_TRUE(done);
}

TEST_F(NotificationModuleTest, AddRepeatKeepsOneEntryPerObject) {
    auto evening = Reminder("Come back", 20);
    Module().AddRepeat(evening);
    Module().AddRepeat(evening);
    Module().AddRepeat(Reminder("Come back", 20));  // equal, but another object
    Module().AddRepeat(nullptr);
    // The same object twice counts once, the equal but separate one counts again, and null is
    // ignored: 1 + 1 = 2.
    EXPECT_EQ(Module().RepeatDayMessage.size(), 2u);
    EXPECT_EQ(Module().RepeatDayMessage[0], evening);
}

TEST_F(NotificationModuleTest, RegisterSchedulesEveryReminderDailyInListOrder) {
    Module().AddRepeat(Reminder("first", 9));
    Module().AddRepeat(Reminder("second", 20));
    Module().Register();
    auto calls = side->CallsOf(LOCAL_NOTIFICATION);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"first", "second"}));
    for (const auto& call : calls) {
        ASSERT_EQ(call.args.size(), 4u);
        EXPECT_EQ(std::get<std::string>(call.args[0]), "");
        EXPECT_TRUE(std::get<bool>(call.args[3]));
    }
    // The time is recomputed from the stored entry, so the two agree as long as both fall on the
    // same day.
    EXPECT_EQ(std::get<int64_t>(calls[0].args[2]),
              Module().RepeatDayMessage[0]->Time.ToTimeMillis());
}

TEST_F(NotificationModuleTest, RegisterWithoutRemindersSchedulesNothing) {
    Module().Register();
    EXPECT_TRUE(side->calls.empty());
}

TEST_F(NotificationModuleTest, SendSchedulesOnceAMinuteFromNowWhateverTheHour) {
    // AddSecond is set, so the hour of 3 has no effect: the time is now plus 60 seconds, or 60000
    // milliseconds.
    NotificationInfo info{.Title = "Gems",
                          .Message = "Free gems are ready",
                          .Time = {.Hour = 3, .Minute = -1, .Second = -1, .AddSecond = 60}};
    // The module reads the clock itself, so its reading must lie between these two.
    int64_t before = NowMillis();
    Module().Send(info);
    int64_t after = NowMillis();
    auto calls = side->CallsOf(LOCAL_NOTIFICATION);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(std::get<std::string>(calls[0].args[0]), "Gems");
    EXPECT_EQ(std::get<std::string>(calls[0].args[1]), "Free gems are ready");
    int64_t when = std::get<int64_t>(calls[0].args[2]);
    EXPECT_GE(when, before + 60000);
    EXPECT_LE(when, after + 60000);
    // Send schedules once, whereas Register sets this flag for a daily repeat.
    EXPECT_FALSE(std::get<bool>(calls[0].args[3]));
}

// A client started through its Init, which waits for the platform's answer.
class ClientModulesTest : public NativeFixture {
protected:
    // Plays the platform's part in the start: it answers id 1 through the delegate and steps the
    // frame in which the callback runs.
    void AnswerInit() {
        auto inits = side->CallsOf("m1");
        ASSERT_EQ(inits.size(), 1u);
        std::get<std::shared_ptr<PlatformDelegate>>(inits[0].args[0])->onCallback(1, "{}");
        runner.Step();
        ASSERT_TRUE(Client::IsInited());
    }
};

TEST_F(ClientModulesTest, TheModulesJoinInTheirFixedOrder) {
    client->Init(nullptr);
    AnswerInit();
    // Pointers are compared, so the list must hold the client's own modules in exactly this
    // sequence.
    EXPECT_EQ(client->ModList(), (std::vector<BaseModule*>{
                                     client->Native, client->Event, client->Ads, client->Analytcs,
                                     client->Login, client->Notification, client->WordFilter}));
}

TEST_F(ClientModulesTest, RemindersArePendingOnlyWhileAStartedGameIsInTheBackground) {
    // A pause before Init and one during the start must both leave the platform alone, although a
    // reminder is already listed by the second.
    engine.RaisePause(true);
    engine.RaisePause(false);
    client->Init(nullptr);
    client->Notification->AddRepeat(Reminder("push", 20));
    engine.RaisePause(true);  // still starting
    engine.RaisePause(false);
    EXPECT_TRUE(side->CallsOf(LOCAL_NOTIFICATION).empty());
    EXPECT_TRUE(side->CallsOf(CLEAN_NOTIFICATION).empty());

    AnswerInit();
    EXPECT_EQ(side->CallsOf(CLEAN_NOTIFICATION).size(), 1u) << "starting cancels old reminders";
    // Drops the cancel made by the start, so the counts below belong to the pause and resume
    // alone.
    side->calls.clear();
    engine.RaisePause(true);
    auto scheduled = side->CallsOf(LOCAL_NOTIFICATION);
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(std::get<std::string>(scheduled[0].args[1]), "push");
    EXPECT_TRUE(std::get<bool>(scheduled[0].args[3]));
    // Pausing only schedules; the cancel comes with the resume.
    EXPECT_TRUE(side->CallsOf(CLEAN_NOTIFICATION).empty());
    engine.RaisePause(false);
    EXPECT_EQ(side->CallsOf(CLEAN_NOTIFICATION).size(), 1u);
}

// Local times in a zone eight hours east of UTC without daylight saving time, so
// that the conversion to UTC shows.
class NotificationTimeTest : public ::testing::Test {
protected:
    // In seconds: 8 * 3600 = 28800.
    static constexpr int64_t OFFSET = 8 * 3600;

    void SetUp() override {
        // Copied at once, since setenv may invalidate the pointer. An empty optional means TZ was
        // not set, which TearDown restores by unsetting it.
        if (const char* tz = std::getenv("TZ")) {
            _oldTz = tz;
        }
        // POSIX counts hours west of UTC, so minus eight means eight hours east. tzset makes the C
        // library take up the change.
        setenv("TZ", "UTC-8", 1);
        tzset();
    }
    void TearDown() override {
        if (_oldTz) {
            setenv("TZ", _oldTz->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    // Midnight of today's local date, as Unix seconds.
    static int64_t LocalMidnight() {
        int64_t now = std::time(nullptr);
        // Shifts to local time, cuts to whole days and shifts back. For now = 100000: 128800 /
        // 86400 = 1, and 86400 - 28800 = 57600.
        return (now + OFFSET) / 86400 * 86400 - OFFSET;
    }

    std::optional<std::string> _oldTz;
};

TEST_F(NotificationTimeTest, ATimeOfDayIsTodaysAndStoresTheDefaultsItUsed) {
    int64_t now = std::time(nullptr);
    // The seconds into the local day give the hour: for now = 100000, 128800 % 86400 = 42400, and
    // 42400 / 3600 = 11.
    int currentHour = static_cast<int>((now + OFFSET) % 86400 / 3600);
    struct Case {
        int hour, minute, second;
        int wantHour, wantMinute, wantSecond;
    };
    // A field of -1 is filled in: the hour with the current one, minute and second with 0. A 0 is
    // a real value and stays, as the midnight row shows.
    const Case cases[] = {
        {20, -1, -1, 20, 0, 0},
        {7, 30, 15, 7, 30, 15},
        {0, 0, 0, 0, 0, 0},
        {-1, 5, -1, currentHour, 5, 0},
    };
    for (const Case& c : cases) {
        // With AddSecond at 0 the hour, minute and second decide the time.
        NotificationTime time{
            .Hour = c.hour, .Minute = c.minute, .Second = c.second, .AddSecond = 0};
        int64_t millis = time.ToTimeMillis();
        SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute));
        EXPECT_EQ(millis / 1000,
                  LocalMidnight() + c.wantHour * 3600 + c.wantMinute * 60 + c.wantSecond);
        EXPECT_EQ(millis % 1000, 0);
        // ToTimeMillis writes the values it filled in back into the object, so a second call works
        // from the same fields.
        EXPECT_EQ(time.Hour, c.wantHour);
        EXPECT_EQ(time.Minute, c.wantMinute);
        EXPECT_EQ(time.Second, c.wantSecond);
    }
}

TEST_F(NotificationTimeTest, AddSecondCountsFromNowAndLeavesTheFieldsAlone) {
    NotificationTime time{.Hour = 20, .Minute = -1, .Second = -1, .AddSecond = 60};
    int64_t before = NowMillis();
    int64_t when = time.ToTimeMillis();
    int64_t after = NowMillis();
    EXPECT_GE(when, before + 60000);
    EXPECT_LE(when, after + 60000);
    // Still -1, so counting from now doesn't fill in defaults the way a time of day does.
    EXPECT_EQ(time.Minute, -1);
}

}  // namespace
}  // namespace tabby
