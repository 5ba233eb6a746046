/*
 * Checks a graph of screens in which one screen at a time is active and named events lead from one
 * to the next. The fixture registers three screens and two transitions and logs each shown and
 * hidden event. GoTo switches directly by name, while SendEvent looks for a transition that fits
 * the current screen and reports whether it moved. Handlers run inside the switch, so one of them
 * may start another.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/SceneFixture.h"
#include "engine/ui/FlowGraph.h"

namespace tabby {
namespace {

class FlowGraphTest : public SceneFixture {
protected:
    FlowGraphTest() {
        flow = canvas->AddComponent<FlowGraph>();
        for (const char* name : {"Main", "Game", "End"}) {
            Node* screen = canvas->AddChild(name);
            screens.push_back(screen);
            auto& entry = flow->AddScreen(name, screen);
            // Capturing name as a bare pointer works because it points at a string literal, which
            // outlives the handlers.
            entry.onShown.Add([this, name] { log.push_back(std::string(name) + ":shown"); });
            entry.onHidden.Add([this, name] { log.push_back(std::string(name) + ":hidden"); });
        }
        flow->AddTransition("Game", "Game Over", "End");
        // An empty source name makes the transition apply from any screen, while the one above it
        // applies from Game alone.
        flow->AddTransition("", "Home", "Main");
    }

    // Gives each screen's own active flag in the order Main, Game, End, so one comparison shows
    // that no second screen stayed on.
    std::vector<bool> Active() const {
        std::vector<bool> active;
        for (Node* screen : screens) {
            active.push_back(screen->ActiveSelf());
        }
        return active;
    }

    FlowGraph* flow = nullptr;
    std::vector<Node*> screens;
    std::vector<std::string> log;
};

TEST_F(FlowGraphTest, GoingToAScreenHidesTheOldOneAndShowsTheNew) {
    EXPECT_EQ(Active(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(flow->Current(), "");
    flow->GoTo("Main");
    flow->GoTo("Game");
    flow->GoTo("Game");  // already there: nothing happens
    EXPECT_EQ(flow->Current(), "Game");
    EXPECT_EQ(Active(), (std::vector<bool>{false, true, false}));
    // The old screen's hidden event comes before the new one's shown event, and the first GoTo
    // hides nothing because no screen was current.
    EXPECT_EQ(log, (std::vector<std::string>{"Main:shown", "Main:hidden", "Game:shown"}));
}

TEST_F(FlowGraphTest, EventsLeadAlongTheirTransitions) {
    struct Case {
        const char* from;
        const char* event;
        bool moved;
        const char* after;
    };
    const std::vector<Case> cases{
        {"Game", "Game Over", true, "End"},
        {"Main", "Game Over", false, "Main"},  // no such transition from the home screen
        {"End", "Home", true, "Main"},         // a transition from any screen
        {"Game", "Unknown", false, "Game"},
    };
    for (const Case& c : cases) {
        // Each case sets its own starting screen, so its result does not depend on where the case
        // before it ended.
        flow->GoTo(c.from);
        EXPECT_EQ(flow->SendEvent(c.event), c.moved) << c.from << " / " << c.event;
        EXPECT_EQ(flow->Current(), c.after) << c.from << " / " << c.event;
    }
}

TEST_F(FlowGraphTest, UnknownAndDuplicateScreensAreErrors) {
    EXPECT_THROW(flow->GoTo("Shop"), std::out_of_range);
    // Main was already registered by the fixture, so adding the name again must throw.
    EXPECT_THROW(flow->AddScreen("Main", nullptr), std::invalid_argument);
}

TEST_F(FlowGraphTest, AShowHandlerMayMoveOnAtOnce) {
    // The event is sent while GoTo is still raising onShown. Game must already be the current
    // screen by then, or its transition would not match, and the outer GoTo must not undo the
    // inner move when it resumes.
    flow->Find("Game")->onShown.Add([this] { flow->SendEvent("Game Over"); });
    flow->GoTo("Game");
    EXPECT_EQ(flow->Current(), "End");
    EXPECT_EQ(Active(), (std::vector<bool>{false, false, true}));
}

}  // namespace
}  // namespace tabby
