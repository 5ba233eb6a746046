/*
 * Checks the bridge that hands actions to the platform as integer ids. WrapCallback files an
 * action under the next id, and OnCallback takes it out and runs it a frame later, while OnEvent
 * runs its listeners inside the call. The actions append their payload's text to one list, so
 * order and number of runs compare directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/NativeDelegate.h"
#include "client/NativeFixture.h"
#include "json/JObject.h"

namespace tabby {
namespace {

class NativeDelegateTest : public NativeFixture {
protected:
    // An action that notes the payload it was called with.
    NativeDelegate::Action Note() {
        // The payload is dereferenced unchecked, which works because unreadable text arrives as an
        // empty object and not as null.
        return [this](const std::shared_ptr<JObject>& payload) {
            heard.push_back(payload->ToString());
        };
    }

    // Separate from the client's own bridge, so its ids start afresh.
    NativeDelegate bridge;
    std::vector<std::string> heard;
};

TEST_F(NativeDelegateTest, IdsStartAtOneAndNoActionGetsMinusOneWithoutUsingAnId) {
    EXPECT_EQ(bridge.WrapCallback(nullptr), -1);
    // cbID holds the last id handed out, so the next action gets 1.
    EXPECT_EQ(bridge.cbID, 0);
    EXPECT_EQ(bridge.WrapCallback(Note()), 1);
    EXPECT_EQ(bridge.WrapCallback(nullptr), -1);
    EXPECT_EQ(bridge.WrapCallback(Note()), 2);
    EXPECT_EQ(bridge.cbList.size(), 2u);
}

TEST_F(NativeDelegateTest, AnAnswerRunsItsCallbackOnceAndOneFrameLater) {
    int id = bridge.WrapCallback(Note());
    bridge.OnCallback(id, R"({"Status":true})");
    EXPECT_TRUE(heard.empty()) << "the callback ran inside the platform's call";
    // Sent before the frame that runs the first answer: the id is already used up, so only the
    // true payload is heard.
    bridge.OnCallback(id, R"({"Status":false})");
    runner.Step();
    EXPECT_EQ(heard, std::vector<std::string>{R"({"Status":true})"});
    runner.Run(3);
    EXPECT_EQ(heard.size(), 1u) << "the second answer to the same id ran it again";
    EXPECT_TRUE(bridge.cbList.empty());
}

TEST_F(NativeDelegateTest, BadAnswersAreLoggedAndTheGameGoesOn) {
    int waiting = bridge.WrapCallback(Note());
    // Never handed out: dropped.
    bridge.OnCallback(99, R"({"Status":true})");
    // Not JSON: the one who waits hears an empty object rather than nothing.
    bridge.OnCallback(waiting, "<html>oops");
    runner.Step();
    EXPECT_EQ(heard, std::vector<std::string>{"{}"});
    EXPECT_TRUE(bridge.cbList.empty());
}

TEST_F(NativeDelegateTest, EventsReachEveryListenerAtOnceAndAreDroppedWithoutListeners) {
    // Dropped, not kept for later listeners: the two entries below both come from the second
    // event.
    bridge.OnEvent("Config.Update", R"({"a":1})");
    auto first = bridge.RegisterEvent("Config.Update", Note());
    bridge.RegisterEvent("Config.Update", Note());
    bridge.OnEvent("Config.Update", R"({"a":1})");
    EXPECT_EQ(heard, (std::vector<std::string>{R"({"a":1})", R"({"a":1})"}));
    bridge.RemoveEvent("Config.Update", first);
    // One listener is left, so the count goes from two to three, and the unreadable text becomes
    // "{}".
    bridge.OnEvent("Config.Update", "not json");
    EXPECT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard.back(), "{}");

    // Every listener removed: the entry stays, the event is dropped.
    NativeDelegate other;
    auto only = other.RegisterEvent("User.Logout", Note());
    other.RemoveEvent("User.Logout", only);
    // Removing from a name that was never registered does nothing.
    other.RemoveEvent("Never.Registered", only);
    other.OnEvent("User.Logout", "{}");
    EXPECT_EQ(heard.size(), 3u);
    EXPECT_EQ(other.evtList.count("User.Logout"), 1u);
}

}  // namespace
}  // namespace tabby
