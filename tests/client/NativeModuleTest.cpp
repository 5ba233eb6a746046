/*
 * Tests the bridge between the game and the platform: which method an operation calls, how
 * arguments and results are converted, and how callbacks find their way back. Calls land on a
 * recording side that stores the method and its arguments and returns scripted results. A callback
 * crosses as a number, and the platform later answers to that number through the delegate it got
 * at the start. The first group of tests uses a bare NativeModule with a delegate put in by hand;
 * the second starts a whole client through Init and plays the platform's part.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/Defines.h"
#include "client/NativeFixture.h"
#include "client/NativeModule.h"
#include "data/GameError.h"
#include "data/PlayerPrefsAES.h"
#include "engine/base/SystemInfo.h"
#include "json/JArray.h"
#include "json/JObject.h"

namespace tabby {
namespace {

class NativeModuleTest : public NativeFixture {
protected:
    // These tests skip Init, which would normally provide the delegate. Without one, any operation
    // that takes a callback is refused, as a test below shows.
    NativeModuleTest() { native.nativeDelegate = std::make_shared<NativeDelegate>(); }

    // The argument kinds of a call, one letter each: s text, i int, l long,
    // b boolean, y bytes, m map, d delegate.
    static std::string Kinds(const PlatformArgs& args) {
        std::string kinds;
        for (const PlatformArg& arg : args) {
            // The position of the letter is the variant's index, so "silbymd" has to follow the
            // order of the types in PlatformArg. A text and two ints have the indexes 0, 1, 1 and
            // give "sii".
            kinds += "silbymd"[arg.index()];
        }
        return kinds;
    }
    // The one call made; fails the test when there was not exactly one.
    RecordingPlatformSide::Made OnlyCall() const {
        EXPECT_EQ(side->calls.size(), 1u);
        // The expectation above does not stop the test, so an empty record is returned rather than
        // reading the front of an empty list.
        return side->calls.empty() ? RecordingPlatformSide::Made{} : side->calls.front();
    }

    NativeModule native;
};

// A callback that does nothing but is not null, so it takes an id like a real one.
void Ignore(const std::shared_ptr<JObject>&) {}

TEST_F(NativeModuleTest, EveryOperationCallsItsIdWithItsArgumentsInOrder) {
    struct Case {
        const char* operation;
        std::function<void(NativeModule&)> call;
        int id;
        const char* kinds;
    };
    // The number is the contract with the platform's code, which knows an operation only by it,
    // and the kinds fix the order of its arguments. Changing either on one side alone breaks the
    // call. LocalNotification needs a long because its time does not fit into 32 bits.
    const Case cases[] = {
        {"GetChannelName", [](NativeModule& n) { n.GetChannelName(); }, 3, ""},
        {"GetPkgType", [](NativeModule& n) { n.GetPkgType(); }, 4, ""},
        {"GetDeviceInfo", [](NativeModule& n) { n.GetDeviceInfo(); }, 6, ""},
        {"ReportEvent", [](NativeModule& n) { n.ReportEvent("e", nullptr); }, 2, "sm"},
        {"Login", [](NativeModule& n) { n.Login(nullptr, Ignore); }, 11, "si"},
        {"Logout", [](NativeModule& n) { n.Logout(); }, 12, ""},
        {"OpenUserCenter", [](NativeModule& n) { n.OpenUserCenter(); }, 15, ""},
        {"Quit", [](NativeModule& n) { n.Quit(); }, 16, ""},
        {"OpenNativeView", [](NativeModule& n) { n.OpenNativeView("u"); }, 17, "s"},
        {"Review", [](NativeModule& n) { n.Review(); }, 18, ""},
        {"MoreGame", [](NativeModule& n) { n.MoreGame(); }, 19, ""},
        {"InitAds", [](NativeModule& n) { n.InitAds(); }, 20, ""},
        {"IsVideoAdsReady", [](NativeModule& n) { n.IsVideoAdsReady("p"); }, 21, "s"},
        {"ShowVideoAds", [](NativeModule& n) { n.ShowVideoAds("p", Ignore, Ignore); }, 22, "sii"},
        {"ShowInterAds", [](NativeModule& n) { n.ShowInterAds("p", Ignore, Ignore); }, 23, "sii"},
        {"ShowBannerAds", [](NativeModule& n) { n.ShowBannerAds("p", Ignore, Ignore); }, 24, "sii"},
        {"HideBannerAds", [](NativeModule& n) { n.HideBannerAds(); }, 25, ""},
        {"ShowNativeAds", [](NativeModule& n) { n.ShowNativeAds("p", "i"); }, 26, "ss"},
        {"HideNativeAds", [](NativeModule& n) { n.HideNativeAds(); }, 27, ""},
        {"ShowFloatAds", [](NativeModule& n) { n.ShowFloatAds("p", "i"); }, 28, "ss"},
        {"HideFloatAds", [](NativeModule& n) { n.HideFloatAds(); }, 29, ""},
        {"InitLeaderboard", [](NativeModule& n) { n.InitLeaderboard(); }, 30, ""},
        {"ShowLeaderboard", [](NativeModule& n) { n.ShowLeaderboard(""); }, 31, "s"},
        {"ReportLeaderboard", [](NativeModule& n) { n.ReportLeaderboard("BestScore", "7"); }, 32,
         "ss"},
        {"Share", [](NativeModule& n) { n.Share("t", "", "u"); }, 33, "sss"},
        {"Vibrator", [](NativeModule& n) { n.Vibrator(100, 255); }, 34, "ii"},
        {"ConnectSNS", [](NativeModule& n) { n.ConnectSNS("s", Ignore); }, 35, "si"},
        {"LocalNotification",
         [](NativeModule& n) { n.LocalNotification("t", "m", 1767225600000, true); }, 36, "sslb"},
        {"CleanNotification", [](NativeModule& n) { n.CleanNotification(); }, 37, ""},
        {"Home", [](NativeModule& n) { n.Home(); }, 39, ""},
        {"ShowBoxAds", [](NativeModule& n) { n.ShowBoxAds("p", "i"); }, 41, "ss"},
        {"HideBoxAds", [](NativeModule& n) { n.HideBoxAds(); }, 42, ""},
        {"CameraScan", [](NativeModule& n) { n.CameraScan(Ignore); }, 43, "i"},
        {"SavePhoto", [](NativeModule& n) { n.SavePhoto(Ignore, "f", {1, 2, 3}); }, 44, "isy"},
        {"CheckCloudArchive", [](NativeModule& n) { n.CheckCloudArchive("f", Ignore); }, 45, "si"},
        {"UploadCloudArchive", [](NativeModule& n) { n.UploadCloudArchive("f", Ignore); }, 46,
         "si"},
        {"DownloadCloudArchive", [](NativeModule& n) { n.DownloadCloudArchive("f", Ignore); }, 47,
         "si"},
        {"QueryAuthInfo", [](NativeModule& n) { n.QueryAuthInfo("b", "u"); }, 49, "ss"},
        {"FetchAppLinkData", [](NativeModule& n) { n.FetchAppLinkData(Ignore); }, 50, "i"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that OnlyCall also catches an operation that makes two calls
        // or none.
        side->calls.clear();
        c.call(native);
        RecordingPlatformSide::Made call = OnlyCall();
        std::string method = "m";
        method += std::to_string(c.id);
        EXPECT_EQ(call.method, method) << c.operation;
        EXPECT_EQ(Kinds(call.args), c.kinds) << c.operation;
    }
}

TEST_F(NativeModuleTest, CallbacksTravelAsIdsAndNoneAsMinusOne) {
    native.ShowVideoAds("relive", Ignore, Ignore);
    native.ShowInterAds("level", nullptr, Ignore);
    native.Login(nullptr, nullptr);
    ASSERT_EQ(side->calls.size(), 3u);
    // Ids count up from 1 over all operations. The first call takes 1 and 2; in the second the
    // missing callback goes as -1 without using up a number, so the next one is 3.
    EXPECT_EQ(side->calls[0].args, (PlatformArgs{std::string("relive"), 1, 2}));
    EXPECT_EQ(side->calls[1].args, (PlatformArgs{std::string("level"), -1, 3}));
    // Missing options still travel as an empty JSON object, so the platform has text to parse in
    // either case.
    EXPECT_EQ(side->calls[2].args, (PlatformArgs{std::string("{}"), -1}));

    auto ext = std::make_shared<JObject>();
    ext->Set("autoVisitor", true);
    native.Login(ext, Ignore);
    EXPECT_EQ(std::get<std::string>(side->calls[3].args[0]), R"({"autoVisitor":true})");
}

TEST_F(NativeModuleTest, ResultsOfTheWrongKindReadAsNothing) {
    // m6 answers with valid JSON that is an array, not an object, and so reads as an empty object.
    // m4 has no scripted result at all, and the package type reads as empty text.
    side->results = {{"m21", true}, {"m3", std::string("store")}, {"m6", std::string("[1]")}};
    EXPECT_TRUE(native.IsVideoAdsReady("p"));
    EXPECT_EQ(native.GetChannelName(), "store");
    EXPECT_EQ(native.GetDeviceInfo()->Count(), 0);
    EXPECT_EQ(native.GetPkgType(), "");
    // A text where a boolean is due counts as false; it is not interpreted.
    side->results = {{"m21", std::string("yes")}};
    EXPECT_FALSE(native.IsVideoAdsReady("p"));
}

TEST_F(NativeModuleTest, OperationsWithoutAMethodFailWithTheirName) {
    // Takes away operation 16, which is Quit. The operation is known to the module but has no
    // method on the platform.
    side->missing = {16};
    try {
        native.Quit();
        // FAIL records the failure and returns; it does not throw, so the catch below cannot
        // swallow it.
        FAIL() << "Quit went through without a method";
    } catch (const GameError& e) {
        EXPECT_STREQ(e.what(), "NativeFunc quit not found");
    }
    try {
        // The other kind of failure: the name itself is not in the module's table. The two
        // messages differ, so a log tells a missing platform method from a misspelt name.
        NativeModule::getFunc("teleport");
        FAIL() << "an unknown operation name had a method";
    } catch (const GameError& e) {
        EXPECT_STREQ(e.what(), "NativeFunc teleport not found in dict");
    }
    EXPECT_TRUE(side->calls.empty());
}

TEST_F(NativeModuleTest, CallbacksBeforeInitAreRefusedWithTheWayOut) {
    // Has no delegate, unlike the fixture's module, and so is in the state before Init.
    NativeModule fresh;
    try {
        fresh.CameraScan(Ignore);
        FAIL() << "a callback was taken before Init";
    } catch (const GameError& e) {
        EXPECT_NE(std::string(e.what()).find("initialise the client first"), std::string::npos);
    }
    // Registering for an event is refused in the same way, since events arrive through the
    // delegate as well.
    EXPECT_THROW(fresh.RegisterEvent(Defines::LogoutEvent, Ignore), GameError);
    EXPECT_TRUE(side->calls.empty());
    // Operations without a callback need no delegate and work before Init.
    EXPECT_NO_THROW(fresh.Quit());
}

TEST_F(NativeModuleTest, TheAllZeroDeviceIdWithSpacesIsReplacedByTheEnginesAndKept) {
    // The spaces sit at both ends and inside a group, so the id is recognised as all zeros only if
    // they are removed before comparing.
    side->results = {{"m5", std::string(" 00000000-0000-0000 -0000-000000000000 ")}};
    std::string id = native.GetDeviceID();
    EXPECT_EQ(id, SystemInfo::DeviceUniqueIdentifier());
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(PlayerPrefsAES::GetString(Defines::SettingUDID), id);

    // Kept for the installation: a later answer changes nothing.
    side->results = {{"m5", std::string("another-id")}};
    EXPECT_EQ(native.GetDeviceID(), id);
    // A second module has nothing in memory, so it can only have the id from the stored setting.
    NativeModule later;
    EXPECT_EQ(later.GetDeviceID(), id);
    // Over all the calls of both modules the platform was asked once; after that the stored id
    // wins.
    EXPECT_EQ(side->CallsOf("m5").size(), 1u);
}

TEST_F(NativeModuleTest, ThePlatformsDeviceIdLosesItsSpaces) {
    side->results = {{"m5", std::string("ab cd-12 34")}};
    EXPECT_EQ(native.GetDeviceID(), "abcd-1234");
    // The id is stored in its cleaned form, so later reads need no further cleaning.
    EXPECT_EQ(PlayerPrefsAES::GetString(Defines::SettingUDID), "abcd-1234");
}

TEST_F(NativeModuleTest, ReportEventTurnsEachValueIntoThePlatformsKind) {
    auto list = std::make_shared<JArray>();
    list->Add(1);
    list->Add("two");
    struct Case {
        const char* what;
        JVariant value;
        PlatformMapValue expected;
    };
    // Text, int and boolean keep their kind; lists travel as JSON text in a wrapper that marks
    // them as arrays. The other numbers become doubles: a long of 1 << 40 arrives as
    // 1099511627776.0. An object is tried as a number through its text, and since "{}" is none,
    // the text itself is sent.
    const Case cases[] = {
        {"a text", JVariant("cat"), std::string("cat")},
        {"an int", JVariant(42), int32_t{42}},
        {"a boolean", JVariant(true), true},
        {"a JSON array", JVariant(list), PlatformJsonArray{R"([1,"two"])"}},
        {"a list", JVariant(JVariant::List{1, 2}), PlatformJsonArray{"[1,2]"}},
        // Made from the value's text, so 0.1f is 0.1 and not 0.10000000149.
        {"a float", JVariant(0.1f), 0.1},
        {"a double", JVariant(2.5), 2.5},
        {"a long", JVariant(int64_t{1} << 40), 1099511627776.0},
        {"an unsigned long", JVariant(uint64_t{7}), 7.0},
        {"a number token", JVariant(JToken::Create(3.25)), 3.25},
        {"an object token, whose text is no number", JVariant(std::make_shared<JObject>()),
         std::string("{}")},
        {"none", JVariant(), std::monostate{}},
    };
    NativeModule::Parameters parameters;
    for (const Case& c : cases) {
        parameters.emplace_back(c.what, c.value);
    }
    native.ReportEvent("game_over", &parameters);
    RecordingPlatformSide::Made call = OnlyCall();
    EXPECT_EQ(std::get<std::string>(call.args[0]), "game_over");
    const auto& map = std::get<PlatformMap>(call.args[1]);
    // Has to stop the test on a mismatch, because the loop below uses the same index for the map
    // and for the cases.
    ASSERT_EQ(map.size(), std::size(cases));
    for (size_t i = 0; i < map.size(); ++i) {
        // The entries are compared by position, so the parameters have to arrive in the order in
        // which they were added.
        EXPECT_EQ(map[i].first, cases[i].what);
        EXPECT_EQ(map[i].second, cases[i].expected) << cases[i].what;
    }
}

TEST_F(NativeModuleTest, ReportEventWithoutParametersSendsAnEmptyMap) {
    NativeModule::Parameters none;
    native.ReportEvent("open", nullptr);
    native.ReportEvent("open", &none);
    ASSERT_EQ(side->calls.size(), 2u);
    for (const auto& call : side->calls) {
        ASSERT_EQ(call.args.size(), 2u);
        // The map argument is present even without parameters, so the platform's method is always
        // called with two arguments.
        EXPECT_TRUE(std::get<PlatformMap>(call.args[1]).empty());
    }
}

TEST_F(NativeModuleTest, RequestTrackingAnswersAtOnceWithoutThePlatform) {
    std::string heard;
    native.RequestTracking(
        [&heard](const std::shared_ptr<JObject>& answer) { heard = answer->ToString(); });
    // No frame is stepped, so the answer has come from within the call.
    EXPECT_EQ(heard, R"({"Status":true})");
    native.RequestTracking(nullptr);
    EXPECT_TRUE(side->calls.empty());
}

// The bridge of a client that starts through its Init, on the recording side.
class NativeInitTest : public NativeFixture {
protected:
    std::shared_ptr<PlatformDelegate> HandedDelegate() const {
        auto calls = side->CallsOf("m1");
        // Init must hand over its delegate exactly once; a second one would leave it open which of
        // them the platform should answer.
        EXPECT_EQ(calls.size(), 1u);
        return calls.empty() ? nullptr
                             : std::get<std::shared_ptr<PlatformDelegate>>(calls[0].args[0]);
    }
};

TEST_F(NativeInitTest, TheClientWaitsForThePlatformsInitAnswerAndTakesItsConfig) {
    bool done = false;
    client->Init([&done] { done = true; });
    ASSERT_EQ(side->calls.size(), 2u);
    EXPECT_EQ(side->calls[0].method, "m1");
    // The delegate goes first, then the init request with callback id 1. The platform needs the
    // delegate to be able to answer the request.
    EXPECT_EQ(side->calls[1].method, "m10");
    EXPECT_EQ(side->calls[1].args, (PlatformArgs{1}));
    std::shared_ptr<PlatformDelegate> delegate = HandedDelegate();
    ASSERT_NE(delegate, nullptr);
    runner.Run(3);
    EXPECT_FALSE(done) << "the chain went on without the platform's answer";

    delegate->onCallback(1, R"({"Config":{"TypeName":"phone"},"LoginData":{"uid":"7"}})");
    // The platform's answer is only queued by the call; the frame after it runs the callback and
    // finishes the chain.
    EXPECT_FALSE(done);
    runner.Step();
    EXPECT_TRUE(done);
    EXPECT_TRUE(Client::IsInited());
    EXPECT_EQ(client->Config.NativeConfig->At("TypeName")->OptString(), "phone");
}

TEST_F(NativeInitTest, AnInitAnswerWithoutConfigStillFinishesTheChain) {
    client->Init(nullptr);
    // An unreadable answer is still an answer. If it were dropped, the start would wait for the
    // platform forever.
    HandedDelegate()->onCallback(1, "no json at all");
    runner.Step();
    EXPECT_TRUE(Client::IsInited());
}

TEST_F(NativeInitTest, ConfigurationEventsReachTheThirdSection) {
    client->Init(nullptr);
    std::shared_ptr<PlatformDelegate> delegate = HandedDelegate();
    delegate->onEvent(Defines::ConfigUpdateEvent, R"({"share_url":"https://x.test"})");
    // Checked without a step: in contrast to the answer to a callback, the event has taken effect
    // when onEvent returns.
    EXPECT_EQ(client->Config.ThirdConfig->At("share_url")->OptString(), "https://x.test");
    // Unknown events and answers to ids nobody waits for are dropped.
    delegate->onEvent("Nobody.Listens", "{}");
    delegate->onCallback(42, "{}");
    runner.Step();
    // The start is still waiting for id 1, and an answer to another id must not finish it.
    EXPECT_FALSE(Client::IsInited());
}

TEST_F(NativeInitTest, AnswersAfterTheClientIsGoneAreDropped) {
    client->Init(nullptr);
    // Kept beyond the client, as the platform's side may do; the delegate therefore has to cope
    // with the client being gone.
    std::shared_ptr<PlatformDelegate> delegate = HandedDelegate();
    client->Destroy();
    runner.Step();
    EXPECT_EQ(Client::Ins(), nullptr);
    // Id 1 was really waited for and the event is a known one, so these would have had an effect
    // on a living client. The test passes if neither they nor the next frame touch the destroyed
    // one.
    delegate->onCallback(1, "{}");
    delegate->onEvent(Defines::ConfigUpdateEvent, "{}");
    runner.Step();
}

}  // namespace
}  // namespace tabby
