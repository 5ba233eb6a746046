/*
 * Drives the ad calls against a platform side that records every call, and checks the operation
 * name, callback ids and rectangle text that reach it. The fixture takes the client through its
 * start and then empties the recording, so a test finds only calls made after that. Answers travel
 * the other way through the saved delegate: a test reads an id from the recorded arguments, passes
 * it to onCallback and steps the runner before looking at the result. The corner tests skip the
 * bridge and call GetCornerInfo directly on rectangles built from anchors.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/AdsModule.h"
#include "client/NativeFixture.h"
#include "client/NativeModule.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Screen.h"
#include "engine/text/Culture.h"
#include "engine/ui/Canvas.h"
#include "json/JObject.h"
#include "platform/PlatformDelegate.h"

namespace tabby {
namespace {

// A started client whose platform side records every call.
class AdsModuleTest : public NativeFixture {
protected:
    // The order is fixed: Init must run before "m1" can be found in the recording, and its first
    // argument is the delegate needed to answer callback 1. The `at` calls throw if the start made
    // no such call, so a broken start stops here and not in a test body.
    AdsModuleTest() {
        Screen::SetSize(1080, 1920);
        client->Init(nullptr);
        std::vector<RecordingPlatformSide::Made> inits = side->CallsOf("m1");
        delegate = std::get<std::shared_ptr<PlatformDelegate>>(inits.at(0).args.at(0));
        delegate->onCallback(1, "{}");
        runner.Step();
        // Drops the calls of the start itself; the tests that count calls or expect none depend on
        // an empty recording.
        side->calls.clear();
    }
    // The corner test ends on "fr-FR", and the current culture is set through a static call, so it
    // is put back before the next test formats numbers.
    ~AdsModuleTest() override { Culture::SetCurrent("en-US"); }

    // A rectangle on a full-screen overlay canvas, spanning the anchors given.
    Node* Rectangle(Vec2 anchorMin, Vec2 anchorMax) {
        Node* canvas = engine.CreateRoot("Canvas");
        canvas->AddComponent<Canvas>();
        Node* rect = canvas->AddChild("Rect");
        rect->SetAnchors(anchorMin, anchorMax);
        // With no extra size the rectangle covers exactly its anchors: (0,0) to (0.5,1) is the
        // left half of the canvas.
        rect->SetSizeDelta({0, 0});
        return rect;
    }

    // Stands for the platform's way back into the client: onCallback takes the id of the call
    // being answered and its JSON text.
    std::shared_ptr<PlatformDelegate> delegate;
};

TEST_F(AdsModuleTest, StartsTheAdNetworksOnlyAfterTheClientMovedOn) {
    AdsModule ads;
    // Starts as true so that the test also fails if Init never runs the completion.
    bool networksStartedFirst = true;
    ads.Init([&] { networksStartedFirst = !side->CallsOf("m20").empty(); });
    EXPECT_FALSE(networksStartedFirst);
    EXPECT_EQ(side->CallsOf("m20").size(), 1u);
}

TEST_F(AdsModuleTest, EveryPlatformAdGoesToItsBridgeOperation) {
    struct Case {
        const char* operation;
        std::function<void(AdsModule&)> call;
        const char* method;
        PlatformArgs args;
    };
    Node* rect = Rectangle({0, 0}, {1, 1});
    // Null callbacks are expected as the id -1. The rectangle fills the screen, so its text is
    // "0|0|1|1", and it comes after the ad's name in the arguments although the call takes it
    // first.
    const Case cases[] = {
        {"ShowBanner",
         [](AdsModule& a) { a.ShowBanner("home", nullptr, nullptr); },
         "m24",
         {std::string("home"), -1, -1}},
        {"HideBanner", [](AdsModule& a) { a.HideBanner(); }, "m25", {}},
        {"ShowInter",
         [](AdsModule& a) { a.ShowInter("endGame", nullptr, nullptr); },
         "m23",
         {std::string("endGame"), -1, -1}},
        {"IsVideoReady", [](AdsModule& a) { a.IsVideoReady(""); }, "m21", {std::string("")}},
        {"ShowVideo",
         [](AdsModule& a) { a.ShowVideo("relive", nullptr, nullptr); },
         "m22",
         {std::string("relive"), -1, -1}},
        {"ShowNative",
         [&](AdsModule& a) { a.ShowNative(rect, nullptr, "n"); },
         "m26",
         {std::string("n"), std::string("0|0|1|1")}},
        {"HideNative", [](AdsModule& a) { a.HideNative(); }, "m27", {}},
        {"ShowFloat",
         [&](AdsModule& a) { a.ShowFloat(rect, nullptr, "f"); },
         "m28",
         {std::string("f"), std::string("0|0|1|1")}},
        {"HideFloat", [](AdsModule& a) { a.HideFloat(); }, "m29", {}},
        {"ShowBox",
         [&](AdsModule& a) { a.ShowBox(rect, nullptr, "b"); },
         "m41",
         {std::string("b"), std::string("0|0|1|1")}},
        {"HideBox", [](AdsModule& a) { a.HideBox(); }, "m42", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        side->calls.clear();
        c.call(*client->Ads);
        // Stops the test on a wrong count, because the next lines index the first call.
        ASSERT_EQ(side->calls.size(), 1u);
        EXPECT_EQ(side->calls[0].method, c.method);
        EXPECT_EQ(side->calls[0].args, c.args);
    }
}

TEST_F(AdsModuleTest, AVideosStartAndFinishHearThePlatformsAnswers) {
    // Queues the answer that the side gives to "m21", here true.
    side->results.push_back({"m21", PlatformResult{true}});
    EXPECT_TRUE(client->Ads->IsVideoReady(""));

    std::vector<std::string> heard;
    client->Ads->ShowVideo(
        "relive", [&](const std::shared_ptr<JObject>&) { heard.push_back("start"); },
        [&](const std::shared_ptr<JObject>& result) {
            heard.push_back(result->At("Status")->OptBool(false) ? "rewarded" : "closed");
        });
    std::vector<RecordingPlatformSide::Made> shows = side->CallsOf("m22");
    ASSERT_EQ(shows.size(), 1u);
    // Argument 0 is the name; 1 and 2 are the ids under which the start and finish callbacks wait.
    int startId = std::get<int32_t>(shows[0].args[1]);
    int finishId = std::get<int32_t>(shows[0].args[2]);
    delegate->onCallback(startId, "{}");
    delegate->onCallback(finishId, R"({"Status":true})");
    runner.Step();
    EXPECT_EQ(heard, (std::vector<std::string>{"start", "rewarded"}));
}

// The second call passes a camera and the others none; the missing rectangle alone is enough to
// keep every call from the platform.
TEST_F(AdsModuleTest, AnAdOverNoRectangleIsLoggedAndNotShown) {
    client->Ads->ShowNative(nullptr, nullptr, "n");
    client->Ads->ShowFloat(nullptr, &Camera::Main(), "f");
    client->Ads->ShowBox(nullptr, nullptr, "b");
    EXPECT_TRUE(side->calls.empty());
}

TEST_F(AdsModuleTest, CornerInfoGivesLeftTopWidthAndHeightAsSharesOfTheScreen) {
    struct Case {
        const char* name;
        Vec2 anchorMin;
        Vec2 anchorMax;
        const char* culture;
        const char* expected;
    };
    // Anchors count from the bottom, the expected top from the upper edge, so top is 1 minus the
    // upper anchor: the bottom strip ends at 0.25 and gives 1 - 0.25 = 0.75. The culture changes
    // the decimal sign only, not the "|" between the numbers.
    const Case cases[] = {
        {"left half", {0, 0}, {0.5f, 1}, "en-US", "0|0|0.5|1"},
        {"top right quarter", {0.5f, 0.5f}, {1, 1}, "en-US", "0.5|0|0.5|0.5"},
        {"bottom strip", {0, 0}, {1, 0.25f}, "en-US", "0|0.75|1|0.25"},
        {"decimal comma", {0.5f, 0.5f}, {1, 1}, "fr-FR", "0,5|0|0,5|0,5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Culture::SetCurrent(c.culture);
        Node* rect = Rectangle(c.anchorMin, c.anchorMax);
        EXPECT_EQ(AdsModule::GetCornerInfo(*rect, nullptr), c.expected);
        EXPECT_EQ(AdsModule::GetCornerInfo(*rect, &Camera::Main()), c.expected);
    }
}

TEST_F(AdsModuleTest, CornerInfoThroughTheCameraFollowsTheWindowsShape) {
    // A wide window extends the canvas sideways; the left half stays half.
    Screen::SetSize(2000, 1000);
    Node* rect = Rectangle({0, 0}, {0.5f, 1});
    EXPECT_EQ(AdsModule::GetCornerInfo(*rect, &Camera::Main()), "0|0|0.5|1");
}

}  // namespace
}  // namespace tabby
