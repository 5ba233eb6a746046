/*
 * Drives the desktop platform side through Call, with a method name and typed arguments, and
 * checks what it leaves behind: answers recorded by the delegate, files in the data directory and
 * overlay nodes in the headless scene. An answer is found by the callback id passed with the call,
 * and delegate->Only also fails when the same id was answered twice. Time passes only when the
 * runner steps, so the tests decide how far a countdown has got before they look at the tree or
 * the answers.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

#include "client/NativeModule.h"
#include "engine/base/Clipboard.h"
#include "engine/base/RecordedClipboard.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "json/JArray.h"
#include "localization/EnglishTexts.h"
#include "platform/PlatformFixture.h"
#include "platform/TestAdOverlay.h"

namespace tabby {
namespace {

// The overlays speak English here.
class DesktopPlatformSideTest : public PlatformFixture {
protected:
    // The tests compare wording such as "Reward in 3 s", so the texts are in place before a test
    // body runs and are unloaded before the base fixture goes.
    DesktopPlatformSideTest() { LoadEnglishTexts(); }
    ~DesktopPlatformSideTest() override { UnloadTexts(); }

    // Escape pressed and released, a frame each.
    void PressBack() {
        // Press and release need separate steps so that a frame sees the key go down. The steps
        // also give an overlay time to leave the tree, so callers look for it right after this
        // returns.
        Input::KeyDown(Input::BACK_KEY);
        runner.Step();
        Input::KeyUp(Input::BACK_KEY);
        runner.Step();
    }
};

// Reads a file as lines without their newlines. A missing file gives an empty list, and a newline
// at the end adds no empty last line.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST_F(DesktopPlatformSideTest, ItCarriesOutEveryOperationTheClientNamesAndNoOther) {
    // The client calls the method the side names for an id; the side finds it by that name.
    std::map<int, std::string> named;
    for (const auto& [name, id] : NativeModule::funcIdMap()) {
        // The client's map goes from name to id. Turning it round exposes two names with one id,
        // because emplace refuses a key that is already there.
        EXPECT_TRUE(named.emplace(id, name).second) << name << " shares the id " << id;
        EXPECT_EQ(side.GetFunc(id), name) << "operation " << id;
    }
    std::set<int> carried;
    // The reverse direction: an id the desktop lists must be one the client names, and the set
    // refuses an id listed a second time.
    for (int id : DesktopPlatformSide::OperationIds()) {
        EXPECT_TRUE(carried.insert(id).second) << "the desktop lists operation " << id << " twice";
        EXPECT_TRUE(named.contains(id)) << "the desktop carries out " << side.GetFunc(id) << " ("
                                        << id << "), which the client does not name";
    }
}

TEST_F(DesktopPlatformSideTest, InitAnswersWithTheDesktopConfigurationAndNoLoginData) {
    side.Call("init", {int32_t{7}});
    // The 7 passed to init comes back as the id of the answer, which is there as soon as Call
    // returns, without a frame in between.
    std::shared_ptr<JObject> answer = delegate->Only(7);
    std::shared_ptr<JObject> config = answer->At("Config")->GetObject();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->At("TypeName")->OptString(), "desktop");
    EXPECT_TRUE(config->At("SupportQuit")->OptBool(false));
    std::shared_ptr<JObject> login = answer->At("LoginData")->GetObject();
    ASSERT_NE(login, nullptr);
    // The object has to be present but without members; a missing LoginData already fails the
    // assertion above.
    EXPECT_EQ(login->Count(), 0);
}

TEST_F(DesktopPlatformSideTest, OperationsWithoutADesktopMeaningAnswerAtOnceWithStatusFalse) {
    // One call and the id its answer must carry. The id is repeated outside the arguments because
    // its position among them differs from method to method.
    struct Case {
        const char* method;
        PlatformArgs args;
        int32_t callback;
    };
    // Each row has its own callback id, since Only fails on a second answer to the same one.
    // showBannerAds takes two integers and is answered on the second, 10; an answer on 9 as well
    // would make the total at the end ten instead of nine.
    const Case cases[] = {
        {"login", {std::string("{}"), int32_t{1}}, 1},
        {"connectSNS", {std::string("sns"), int32_t{2}}, 2},
        {"cameraScan", {int32_t{3}}, 3},
        {"savePhoto", {int32_t{4}, std::string("a.png"), PlatformBytes{1, 2}}, 4},
        {"checkCloudArchive", {std::string("save"), int32_t{5}}, 5},
        {"uploadCloudArchive", {std::string("save"), int32_t{6}}, 6},
        {"downloadCloudArchive", {std::string("save"), int32_t{7}}, 7},
        {"fetchAppLinkData", {int32_t{8}}, 8},
        {"showBannerAds", {std::string("banner"), int32_t{9}, int32_t{10}}, 10},
    };
    for (const Case& c : cases) {
        side.Call(c.method, c.args);
        std::shared_ptr<JObject> answer = delegate->Only(c.callback);
        // The default is the opposite of what is expected, so an answer that lacks Status fails
        // instead of passing by accident. The other Status checks choose their defaults the same
        // way.
        EXPECT_FALSE(answer->At("Status")->OptBool(true)) << c.method;
    }
    EXPECT_EQ(delegate->answers.size(), std::size(cases));
}

TEST_F(DesktopPlatformSideTest, NoAnswerGoesToTheCallbackIdThatSaysNobodyWaits) {
    // cameraScan would answer with a refusal and init with a configuration, so both kinds of
    // answer are shown to respect -1.
    side.Call("cameraScan", {int32_t{-1}});
    side.Call("init", {int32_t{-1}});
    EXPECT_TRUE(delegate->answers.empty());
}

TEST_F(DesktopPlatformSideTest, UnknownMethodsAndWrongArgumentsAreRefusedWithWhatWasExpected) {
    // Caught by hand instead of with EXPECT_THROW because the message is checked too. Its letters
    // give the argument types: share wants three strings (sss) and got a string and an integer
    // (si).
    try {
        side.Call("share", {std::string("text"), int32_t{1}});
        FAIL() << "share with the wrong arguments was carried out";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "The platform operation share(sss) was called as share(si)");
    }
    EXPECT_THROW(side.Call("teleport", {}), std::invalid_argument);
}

TEST_F(DesktopPlatformSideTest, ARewardedVideoWatchedToTheEndEarnsTheReward) {
    // The first id is answered when the video starts, with an empty object, and the second when it
    // finishes, with the Status that decides about the reward.
    side.Call("showVideoAds", {std::string("relive"), int32_t{1}, int32_t{2}});
    EXPECT_EQ(delegate->Only(1)->Count(), 0);
    ASSERT_NE(Find("TestAd/Panel/Close"), nullptr);
    // Stops half a second before the end, where the overlay must still be open and only the start
    // answered. The further second below then passes the end by half a second.
    RunFor(TestAdOverlay::VIDEO_SECONDS - 0.5);
    EXPECT_NE(Find("TestAd"), nullptr);
    EXPECT_EQ(delegate->answers.size(), 1u) << "finished before the countdown ended";
    RunFor(1);
    EXPECT_EQ(Find("TestAd"), nullptr);
    EXPECT_TRUE(delegate->Only(2)->At("Status")->OptBool(false));
}

TEST_F(DesktopPlatformSideTest, ARewardedVideoSkippedBeforeTheEndEarnsNothing) {
    side.Call("showVideoAds", {std::string("relive"), int32_t{1}, int32_t{2}});
    RunFor(2.5);
    Text* countdown = Find("TestAd/Panel/Countdown")->GetComponent<Text>();
    // The number depends on VIDEO_SECONDS as well as on the 2.5 seconds run above, so a change to
    // the length of the video has to be followed here.
    EXPECT_EQ(countdown->Content(), "Reward in 3 s");
    Tap("TestAd/Panel/Close");
    runner.Step();
    EXPECT_EQ(Find("TestAd"), nullptr);
    EXPECT_FALSE(delegate->Only(2)->At("Status")->OptBool(true));
    // Runs past the moment the countdown would have ended. The two answers are the start and the
    // skip; a countdown that outlived its overlay would add a third.
    RunFor(TestAdOverlay::VIDEO_SECONDS);
    EXPECT_EQ(delegate->answers.size(), 2u) << "the finish callback was answered twice";
}

TEST_F(DesktopPlatformSideTest, AnInterstitialCanBeClosedOnlyAfterAMoment) {
    // The start callback is -1, so the list of answers stays empty until the advertisement closes,
    // which the check before the second PressBack relies on.
    side.Call("showInterAds", {std::string("level"), int32_t{-1}, int32_t{5}});
    runner.Step();
    Node* close = Find("TestAd/Panel/Close");
    ASSERT_NE(close, nullptr);
    EXPECT_FALSE(close->ActiveSelf());
    // Escape waits for the close button too, and then closes it.
    PressBack();
    EXPECT_NE(Find("TestAd"), nullptr);
    // The extra tenth of a second keeps the check clear of the exact moment at which the button
    // appears.
    RunFor(TestAdOverlay::CLOSABLE_AFTER + 0.1);
    EXPECT_TRUE(close->ActiveSelf());
    EXPECT_TRUE(delegate->answers.empty());
    PressBack();
    EXPECT_EQ(Find("TestAd"), nullptr);
    EXPECT_TRUE(delegate->Only(5)->At("Status")->OptBool(false));

    // As does the close button itself.
    side.Call("showInterAds", {std::string("level"), int32_t{-1}, int32_t{6}});
    runner.Step();
    RunFor(TestAdOverlay::CLOSABLE_AFTER + 0.1);
    Tap("TestAd/Panel/Close");
    runner.Step();
    EXPECT_EQ(Find("TestAd"), nullptr);
    EXPECT_TRUE(delegate->Only(6)->At("Status")->OptBool(false));
}

TEST_F(DesktopPlatformSideTest, AnAdvertisementAskedForWhileOneIsOnScreenClosesWithItUnwatched) {
    // Odd ids are start callbacks and even ids finish callbacks. The first advertisement is on
    // screen when the other two are asked for.
    side.Call("showInterAds", {std::string("sleep"), int32_t{1}, int32_t{2}});
    runner.Step();
    side.Call("showVideoAds", {std::string("relive"), int32_t{3}, int32_t{4}});
    side.Call("showInterAds", {std::string("sleep"), int32_t{5}, int32_t{6}});
    runner.Step();
    // The advertisement's parent holds the overlays, so its child count shows whether a second one
    // was laid on top.
    Node* overlays = Find("TestAd")->Parent();
    EXPECT_EQ(overlays->ChildCount(), 1u) << "advertisements laid over each other";
    EXPECT_EQ(delegate->answers.size(), 3u) << "only the starts are answered while one is open";
    RunFor(TestAdOverlay::CLOSABLE_AFTER + 0.1);
    Tap("TestAd/Panel/Close");
    runner.Step();
    EXPECT_EQ(Find("TestAd"), nullptr);
    // One tap settles all three. Both interstitials report true, including the one that was never
    // shown, but the video reports false because nobody watched it to the end.
    EXPECT_TRUE(delegate->Only(2)->At("Status")->OptBool(false));
    EXPECT_FALSE(delegate->Only(4)->At("Status")->OptBool(true)) << "a video never shown earned";
    EXPECT_TRUE(delegate->Only(6)->At("Status")->OptBool(false));
    // A new request must open an overlay again, which shows that the closed advertisement no
    // longer counts as being on screen.
    side.Call("showInterAds", {std::string("sleep"), int32_t{7}, int32_t{8}});
    runner.Step();
    EXPECT_NE(Find("TestAd"), nullptr) << "no advertisement shown after the first closed";
}

TEST_F(DesktopPlatformSideTest, StatisticsEventsAreAppendedAsJsonLines) {
    // One parameter for each kind of value. The PlatformJsonArray text goes into the line as an
    // array, not as a quoted string, and std::monostate becomes null. The expected text also fixes
    // the order of the members: as given here, not sorted by name.
    PlatformMap params = {
        {"level", int32_t{3}}, {"name", std::string("cat")},         {"rate", 0.5},
        {"won", true},         {"rows", PlatformJsonArray{"[1,2]"}}, {"none", std::monostate{}}};
    side.Call("reportEvent", {std::string("game_over"), params});
    side.Call("reportEvent", {std::string("open"), PlatformMap{}});
    std::vector<std::string> lines = Lines(dataDir / DesktopPlatformSide::STATISTICS_FILE);
    ASSERT_EQ(lines.size(), 2u);
    auto first = JObject::Parse(lines[0]);
    EXPECT_EQ(first->At("event")->OptString(), "game_over");
    EXPECT_GT(first->At("time")->OptLong(0), 1700000000);
    EXPECT_EQ(first->At("params")->ToString(),
              R"({"level":3,"name":"cat","rate":0.5,"won":true,"rows":[1,2],"none":null})");
    auto second = JObject::Parse(lines[1]);
    EXPECT_EQ(second->At("event")->OptString(), "open");
    EXPECT_EQ(second->At("params")->ToString(), "{}");
}

TEST_F(DesktopPlatformSideTest, StatisticsKeepToTwoFilesOfBoundedSize) {
    const std::filesystem::path file = dataDir / DesktopPlatformSide::STATISTICS_FILE;
    const PlatformMap params = {{"level", int32_t{3}}, {"name", std::string(200, 'c')}};
    // Some 270 bytes an event: more than twice the limit.
    const int events = static_cast<int>(3 * DesktopPlatformSide::STATISTICS_LIMIT / 270);
    for (int i = 0; i < events; ++i) {
        // The index in the name lets the check at the end recognise the very last event.
        side.Call("reportEvent", {std::string("event") + std::to_string(i), params});
    }
    EXPECT_LE(std::filesystem::file_size(file), DesktopPlatformSide::STATISTICS_LIMIT);
    // file_size throws when the file does not exist, so this line also proves that an older file
    // was set aside.
    EXPECT_LE(std::filesystem::file_size(file.string() + ".1"),
              DesktopPlatformSide::STATISTICS_LIMIT);
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".2"));
    std::vector<std::string> lines = Lines(file);
    ASSERT_FALSE(lines.empty());
    // The newest event belongs at the end of the current file, not in the one set aside.
    EXPECT_EQ(JObject::Parse(lines.back())->At("event")->OptString(),
              "event" + std::to_string(events - 1));
}

TEST_F(DesktopPlatformSideTest, TheDeviceIdIsMadeOnceAndKept) {
    std::string id = std::get<std::string>(side.Call("getDeviceID", {}));
    // The text form of a UUID has 32 hexadecimal digits and 4 hyphens, which makes 36 characters.
    EXPECT_EQ(id.size(), 36u);
    EXPECT_NE(id, "00000000-0000-0000-0000-000000000000");
    // A second side over the same directory stands for the next start of the program; the two
    // share nothing but the files.
    DesktopPlatformSide again(dataDir);
    EXPECT_EQ(std::get<std::string>(again.Call("getDeviceID", {})), id);

    // The temporary stream closes at the end of this statement, so the bad content is on disk
    // before the next call reads the id.
    std::ofstream(dataDir / DesktopPlatformSide::DEVICE_ID_FILE) << "not an id\n";
    std::string replaced = std::get<std::string>(again.Call("getDeviceID", {}));
    EXPECT_EQ(replaced.size(), 36u);
    EXPECT_NE(replaced, "not an id");
}

TEST_F(DesktopPlatformSideTest, DeviceFactsAreAJsonObject) {
    auto info = JObject::Parse(std::get<std::string>(side.Call("getDeviceInfo", {})));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->At("platform")->OptString(), "desktop");
    // 1080 is the width the base fixture gives the screen.
    EXPECT_EQ(info->At("screenWidth")->OptInt(0), 1080);
    EXPECT_FALSE(info->At("os")->OptString().empty());
}

TEST_F(DesktopPlatformSideTest, SharingPutsTheTextAndLinkOnTheClipboardWithATip) {
    // Install returns the clipboard it replaces. It is kept so that the last line can put it back,
    // as the recorded one would otherwise stay in place for later tests.
    auto previous = Clipboard::Install(std::make_unique<RecordedClipboard>());
    side.Call("share",
              {std::string("Play with me!"), std::string(), std::string("https://x.test")});
    EXPECT_EQ(Clipboard::Current().GetText(), "Play with me! https://x.test");
    Node* tip = Find("Tip/Text");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->GetComponent<Text>()->Content(), "Copied to the clipboard");
    // The tip leaves by itself, without a tap, once its time has passed.
    RunFor(DesktopOverlays::TIP_SECONDS + 0.1);
    EXPECT_EQ(Find("Tip"), nullptr);
    Clipboard::Install(std::move(previous));
}

// Notes that the game told its components it ends.
class QuitListener : public Component {
public:
    bool heard = false;

protected:
    void OnApplicationQuit() override { heard = true; }
};

TEST_F(DesktopPlatformSideTest, QuitClosesTheGameOnlyWhenThePlayerConfirms) {
    auto* listener = engine.CreateRoot("Listener")->AddComponent<QuitListener>();
    side.Call("quit", {});
    runner.Step();
    Tap("QuitDialog/Panel/Stay");
    runner.Step();
    EXPECT_EQ(Find("QuitDialog"), nullptr);
    EXPECT_FALSE(engine.QuitRequested());

    // The back key pressed again takes the question away.
    side.Call("quit", {});
    // No frame runs between the two calls, so the second must find the dialog the first one
    // opened, even before it was ever drawn.
    side.Call("quit", {});
    runner.Step();
    EXPECT_EQ(Find("QuitDialog"), nullptr);

    side.Call("quit", {});
    runner.Step();
    // Opening the question must not yet tell the components that the game ends; only the
    // confirmation may.
    EXPECT_FALSE(listener->heard);
    Tap("QuitDialog/Panel/Quit");
    // There is no step after the tap: the request to quit and the notice to the components both
    // happen while the tap is handled.
    EXPECT_TRUE(engine.QuitRequested());
    EXPECT_TRUE(listener->heard);
}

TEST_F(DesktopPlatformSideTest, WhileTheQuestionIsOpenTheGameAndItsAdvertisementsStandStill) {
    // The function supplies the body text of the dialog, which is compared further down.
    side.quitNote = [] { return std::string("Your round is kept."); };
    side.Call("showVideoAds", {std::string("relive"), int32_t{1}, int32_t{2}});
    runner.Step();
    const auto* ad = Find("TestAd")->GetComponent<TestAdOverlay>();
    runner.RunFor(1);
    // Keeps the countdown text from before the question, to be compared after time has run on.
    std::string shown = Find("TestAd/Panel/Countdown")->GetComponent<Text>()->Content();
    side.Call("quit", {});
    runner.Step();
    EXPECT_EQ(Find("QuitDialog/Panel/Body")->GetComponent<Text>()->Content(),
              "Your round is kept.");
    EXPECT_EQ(Time::TimeScale(), 0);
    // Longer than the whole video, so a countdown that ignored the question would have finished
    // and closed the advertisement.
    runner.RunFor(TestAdOverlay::VIDEO_SECONDS + 1);
    ASSERT_NE(Find("TestAd"), nullptr);
    EXPECT_EQ(Find("TestAd/Panel/Countdown")->GetComponent<Text>()->Content(), shown);

    // Escape takes the question away and the game goes on where it stood.
    PressBack();
    EXPECT_EQ(Find("QuitDialog"), nullptr);
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_FALSE(engine.QuitRequested());
    // The overlay itself must be running again, not just the time scale restored.
    EXPECT_TRUE(ad->Enabled());

    // Enter confirms.
    side.Call("quit", {});
    runner.Step();
    Input::KeyDown(Input::ENTER_KEY);
    runner.Step();
    Input::KeyUp(Input::ENTER_KEY);
    runner.Step();
    EXPECT_TRUE(engine.QuitRequested());
}

TEST_F(DesktopPlatformSideTest, TheOverlaysCatchThePointerAndSurviveSceneLoads) {
    side.Call("quit", {});
    Node* root = Find("QuitDialog")->Parent();
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(engine.SurvivesSceneLoad(root));
    // The hit is the dialog's own node and not something underneath, so a tap beside the panel
    // does not reach the game.
    Node* hit = EventSystem::Raycast(Camera::Main().WorldToScreenPoint({40, 40}));
    EXPECT_EQ(hit, Find("QuitDialog"));
}

TEST_F(DesktopPlatformSideTest, NotificationsAreRecordedUntilCleaned) {
    // The time is in milliseconds and far above 2147483647, the largest 32-bit value, so it is
    // passed as int64_t.
    side.Call("localNotification",
              {std::string("Tabby"), std::string("Come back"), int64_t{1767225600000}, true});
    ASSERT_EQ(side.Notifications().size(), 1u);
    EXPECT_EQ(side.Notifications()[0].message, "Come back");
    EXPECT_EQ(side.Notifications()[0].timeMillis, 1767225600000);
    EXPECT_TRUE(side.Notifications()[0].repeatDaily);
    side.Call("cleanNotification", {});
    EXPECT_TRUE(side.Notifications().empty());
}

TEST_F(DesktopPlatformSideTest, TheLeaderboardShowsTheBestScoresOfTheDefaultBoard) {
    side.Call("reportLeaderboard", {std::string("BestScore"), std::string("1200")});
    side.Call("reportLeaderboard", {std::string("BestScore"), std::string("18176")});
    side.Call("showLeaderboard", {std::string()});
    Node* scores = Find("Leaderboard/Panel/Scores");
    ASSERT_NE(scores, nullptr);
    // Scores are reported as text but ranked as numbers: 18176 came second and is listed first.
    // The display adds thousands separators and ends each rank with a newline.
    EXPECT_EQ(scores->GetComponent<Text>()->Content(), "1.   18,176\n2.   1,200\n");
    Tap("Leaderboard/Panel/Close");
    runner.Step();
    EXPECT_EQ(Find("Leaderboard"), nullptr);
    // Escape closes it as well.
    side.Call("showLeaderboard", {std::string()});
    runner.Step();
    ASSERT_NE(Find("Leaderboard"), nullptr);
    PressBack();
    EXPECT_EQ(Find("Leaderboard"), nullptr);
}

}  // namespace
}  // namespace tabby
