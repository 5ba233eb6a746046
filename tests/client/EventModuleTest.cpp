/*
 * Exercises the event hub in two ways: directly on an EventModule, and through the ClientEvent
 * methods that pass on to the hub of the current Client. Note makes listeners that append to the
 * shared list heard, which both fixtures clear in SetUp, so a trigger is judged by what was heard
 * and in what order.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/Client.h"
#include "client/ClientEvent.h"
#include "client/ClientFixture.h"
#include "client/EventModule.h"
#include "engine/base/Log.h"

namespace tabby {
namespace {

// What the listeners heard, in order.
std::vector<std::string> heard;

// An entry is the name, the event's ID and the number of arguments: Note("a") called for event 5
// with {1, "two"} records "a 5 2".
ClientEvent::Listener Note(std::string name) {
    return [name](const ClientEvent& evt, const ClientEvent::Args& args) {
        heard.push_back(name + " " + std::to_string(evt.ID) + " " + std::to_string(args.size()));
    };
}

class EventModuleTest : public ::testing::Test {
protected:
    void SetUp() override { heard.clear(); }

    EventModule hub;
    ClientEvent first;
    ClientEvent second;
};

TEST_F(EventModuleTest, EveryNewEventTakesTheNextId) {
    ClientEvent third;
    EXPECT_EQ(second.ID, first.ID + 1);
    EXPECT_EQ(third.ID, second.ID + 1);
    // The counter is static and holds the last ID given, not the next one. Earlier tests may have
    // raised it, hence differences instead of fixed numbers.
    EXPECT_EQ(ClientEvent::EvtID, third.ID);
}

TEST_F(EventModuleTest, TriggerCallsTheEventsListenersInOrderWithItsArguments) {
    hub.Register(first, Note("a"));
    hub.Register(first, Note("b"));
    hub.Register(second, Note("other"));
    hub.Trigger(first, {1, "two"});
    std::string id = std::to_string(first.ID);
    EXPECT_EQ(heard, (std::vector<std::string>{"a " + id + " 2", "b " + id + " 2"}));
}

TEST_F(EventModuleTest, RemoveTakesOneListenerAndRemoveAllTheirEntries) {
    ClientEvent::Token a = hub.Register(first, Note("a"));
    hub.Register(first, Note("b"));
    hub.Register(second, Note("c"));
    hub.Remove(first, a);
    // An unknown token must leave the event's real listener in place, which "c" shows below.
    hub.Remove(second, 9999);  // no such listener
    hub.Trigger(first, {});
    hub.Trigger(second, {});
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].front(), 'b');
    EXPECT_EQ(heard[1].front(), 'c');

    hub.RemoveAll(first);
    EXPECT_FALSE(hub.evtMap.contains(first.ID));
    EXPECT_TRUE(hub.evtMap.contains(second.ID));
    hub.RemoveAll();
    EXPECT_TRUE(hub.evtMap.empty());
    heard.clear();
    hub.Trigger(second, {});
    EXPECT_TRUE(heard.empty());
}

TEST_F(EventModuleTest, AThrowingListenerIsLoggedAndEndsOnlyThatTrigger) {
    hub.Register(first, Note("before"));
    hub.Register(first, [](const ClientEvent&, const ClientEvent::Args&) {
        throw std::runtime_error("listener broke");
    });
    hub.Register(first, Note("after"));
    // Trigger catches the exception itself. The throw ends its pass over the listeners, so
    // "before" is heard and "after" is not.
    EXPECT_NO_THROW(hub.Trigger(first, {}));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].substr(0, 6), "before");
    std::ifstream log(Log::FilePath());
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("listener broke"), std::string::npos);
}

TEST_F(EventModuleTest, AListenerMayRemoveItsOwnEntryWhileCalled) {
    hub.Register(first, [this](const ClientEvent& evt, const ClientEvent::Args&) {
        // This drops the event's whole entry while Trigger is still going through it. "rest" is
        // called in that pass all the same, so Trigger must not walk the live list; the second
        // trigger finds nobody and the count stays at 2.
        hub.RemoveAll(evt);
        heard.push_back("removed");
    });
    hub.Register(first, Note("rest"));
    hub.Trigger(first, {});
    EXPECT_EQ(heard.size(), 2u);
    hub.Trigger(first, {});
    EXPECT_EQ(heard.size(), 2u);
}

class ClientEventTest : public ClientFixture {
protected:
    void SetUp() override {
        ClientFixture::SetUp();
        heard.clear();
        WriteConfig(R"({"Version": "1.0.0"})");
    }
};

TEST_F(ClientEventTest, EventsReachTheHubOfTheClient) {
    Client* client = Client::Create();
    // client->Event is null on a new client, and events are dropped until this call fills it.
    client->AddModule(client->Event);
    ClientEvent evt;
    ClientEvent::Token token = evt.Register(Note("a"));
    evt.Register(Note("b"));
    evt.Trigger({true});
    EXPECT_EQ(heard.size(), 2u);
    evt.Remove(token);
    evt.Trigger({});
    // Two entries from the first trigger and one from "b", the listener that is left.
    EXPECT_EQ(heard.size(), 3u);
    evt.RemoveAll();
    EXPECT_TRUE(client->Event->evtMap.empty());
}

TEST_F(ClientEventTest, WithoutAClientEventsDoNothing) {
    ClientEvent evt;
    evt.Register(Note("a"));
    evt.Trigger({});
    evt.RemoveAll();
    EXPECT_TRUE(heard.empty());

    Client* client = Client::Create();  // a client without a hub yet
    evt.Register(Note("a"));
    evt.Trigger({});
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(client->Event, nullptr);
}

}  // namespace
}  // namespace tabby
