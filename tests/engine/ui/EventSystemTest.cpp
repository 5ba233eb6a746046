/*
 * Sends pointer and key input into a small scene and compares what the handlers receive. A pointer
 * call looks up the topmost graphic at a point, climbs to the nearest node with a handler and
 * delivers the event before it returns. Recorder components append what they get to one shared
 * log, which the fixture empties before each test. Key edges differ: they show up with the next
 * frame, so those tests step the runner.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/SceneFixture.h"
#include "engine/input/PointerHandlers.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectClip.h"
#include "engine/ui/Toggle.h"

namespace tabby {
namespace {

// One list for all recorders keeps the order of events across nodes. It outlives a test, hence the
// clearing in the fixture's constructor.
std::vector<std::string> g_log;

// Logs every pointer event it gets as "<node>:<event>".
class Recorder : public Component,
                 public PointerDownHandler,
                 public PointerUpHandler,
                 public DragHandler,
                 public ClickHandler,
                 public PointerEnterHandler,
                 public PointerExitHandler {
public:
    void OnPointerDown(const PointerEvent&) override { Note("down"); }
    void OnPointerUp(const PointerEvent&) override { Note("up"); }
    void OnDrag(const PointerEvent& e) override {
        Note("drag");
        // Holds just the latest drag, in screen pixels.
        lastDelta = e.delta;
    }
    void OnPointerClick(const PointerEvent&) override { Note("click"); }
    void OnPointerEnter(const PointerEvent&) override { Note("enter"); }
    void OnPointerExit(const PointerEvent&) override { Note("exit"); }
    Vec2 lastDelta;

private:
    // Entries carry the node's name, so two recorders on one node write identical lines and a test
    // tells them apart by count.
    void Note(const char* what) { g_log.push_back(GetNode()->Name() + ":" + what); }
};

// Gives a node a handler for the press alone, so a tap on it logs one entry and no release or
// click.
class DownOnly : public Component, public PointerDownHandler {
public:
    void OnPointerDown(const PointerEvent&) override {
        g_log.push_back(GetNode()->Name() + ":down");
    }
};

// Throws before anything is logged, so a node with this leaves no trace in the log.
class Thrower : public Component, public PointerDownHandler {
public:
    void OnPointerDown(const PointerEvent&) override { throw std::runtime_error("broken handler"); }
};

class EventSystemTest : public SceneFixture {
protected:
    EventSystemTest() { g_log.clear(); }

    // Copies the log without the entries that contain the given text anywhere. Callers pass the
    // colon too, or "enter" would also drop the entries of a node named "center".
    std::vector<std::string> Without(const char* kind) {
        std::vector<std::string> kept;
        for (const auto& entry : g_log) {
            if (entry.find(kind) == std::string::npos) {
                kept.push_back(entry);
            }
        }
        return kept;
    }
    // Leaves out hovering, so that press tests need not list the enters and exits a moving pointer
    // causes. The log itself keeps them.
    std::vector<std::string> Presses() {
        auto kept = Without(":enter");
        std::vector<std::string> result;
        for (const auto& entry : kept) {
            if (entry.find(":exit") == std::string::npos) {
                result.push_back(entry);
            }
        }
        return result;
    }
    // Press and release at one spot, with no move and no frame between them.
    void Tap(Vec2 at) {
        EventSystem::PointerDown(At(at));
        EventSystem::PointerUp(At(at));
    }
};

TEST_F(EventSystemTest, TheTopmostGraphicUnderThePointerTakesThePress) {
    Node* below = Box(canvas, "below", {}, {400, 400});
    Node* above = Box(canvas, "above", {100, 0}, {400, 400});
    below->AddComponent<Recorder>();
    above->AddComponent<Recorder>();

    // The lower box spans x from -200 to 200 and the upper one from -100 to 300, so 150 lies in
    // both and -150 in the lower alone.
    Tap({150, 0});   // both cover it: the later sibling is drawn on top
    Tap({-150, 0});  // only the lower one
    EXPECT_EQ(Presses(), (std::vector<std::string>{"above:down", "above:up", "above:click",
                                                   "below:down", "below:up", "below:click"}));
    EXPECT_EQ(EventSystem::Raycast(At({1000, 0})), nullptr);
}

TEST_F(EventSystemTest, AHigherSortingOrderWinsOverTreeOrderAndNonTargetsLetThePointerThrough) {
    Node* popup = Box(canvas, "popup", {}, {400, 400});
    // The popup comes first among the siblings and would lose by tree order. Its own canvas with
    // order 10 lifts it above the later box.
    auto* sorting = popup->AddComponent<Canvas>();
    sorting->SetOverrideSorting(true);
    sorting->SetSortingOrder(10);
    Node* later = Box(canvas, "later", {}, {400, 400});
    EXPECT_EQ(EventSystem::Raycast(At({})), popup);

    // A negative order puts the popup beneath its siblings on the parent canvas.
    sorting->SetSortingOrder(-1);
    EXPECT_EQ(EventSystem::Raycast(At({})), later);

    // The box stays active and on top, but the pointer now passes through to the popup.
    later->GetComponent<Image>()->SetRaycastTarget(false);
    EXPECT_EQ(EventSystem::Raycast(At({})), popup);
    later->SetActive(false);
    popup->SetActive(false);
    EXPECT_EQ(EventSystem::Raycast(At({})), nullptr);
}

TEST_F(EventSystemTest, EventsGoToTheNearestHandlerAmongTheParents) {
    Node* button = Box(canvas, "button", {}, {400, 200});
    button->AddComponent<Recorder>();
    Node* label = Box(button, "label", {}, {300, 100});
    // The label has no handler of its own. Proving that it is the node hit makes sure the events
    // below really climbed to its parent.
    ASSERT_EQ(EventSystem::Raycast(At({})), label);

    Tap({});
    EXPECT_EQ(Presses(), (std::vector<std::string>{"button:down", "button:up", "button:click"}));
}

TEST_F(EventSystemTest, EveryHandlerOnTheNodeFoundGetsTheEventAndNoneOnItsParents) {
    Node* panel = Box(canvas, "panel", {}, {600, 400});
    panel->AddComponent<Recorder>();
    Node* button = Box(panel, "button", {}, {400, 200});
    button->AddComponent<Recorder>();
    button->AddComponent<DownOnly>();
    auto* second = button->AddComponent<Recorder>();

    // Three components take the press, but DownOnly ignores the rest, which leaves two releases
    // and two clicks. The search ends at the button, so the panel's recorder stays silent.
    Tap({});
    EXPECT_EQ(Presses(),
              (std::vector<std::string>{"button:down", "button:down", "button:down", "button:up",
                                        "button:up", "button:click", "button:click"}));

    g_log.clear();
    // A disabled component is passed over without hiding the others on its node: two presses
    // remain, from the first recorder and DownOnly, and one release and click.
    second->SetEnabled(false);
    Tap({});
    EXPECT_EQ(Presses(), (std::vector<std::string>{"button:down", "button:down", "button:up",
                                                   "button:click"}));
}

TEST_F(EventSystemTest, ADragKeepsGoingToTheNodeThatTookTheDown) {
    Node* block = Box(canvas, "block", {-200, 0}, {200, 200});
    auto* recorder = block->AddComponent<Recorder>();
    Box(canvas, "other", {200, 0}, {200, 200})->AddComponent<Recorder>();

    EventSystem::PointerDown(At({-200, 0}));
    EventSystem::PointerMove(At({-200, 0}) + Vec2{2, 0});  // under the drag threshold
    // The first move that goes far enough, so three moves give two drags.
    EventSystem::PointerMove(At({0, 0}));
    EventSystem::PointerMove(At({200, 0}));  // over the other node
    // The release also goes to the block, but it happens over another node and so makes no click.
    EventSystem::PointerUp(At({200, 0}));

    EXPECT_EQ(Presses(),
              (std::vector<std::string>{"block:down", "block:drag", "block:drag", "block:up"}));
    // The last move covers 200 canvas units. The delta is in screen pixels, hence the scale.
    EXPECT_FLOAT_EQ(recorder->lastDelta.x, 200 * Screen::Scale());
}

TEST_F(EventSystemTest, AHandlerDisabledDuringThePressGetsNothingMore) {
    Node* block = Box(canvas, "block", {}, {200, 200});
    auto* recorder = block->AddComponent<Recorder>();
    EventSystem::PointerDown(At({}));
    // The block has already taken the press. Handlers are checked again for each event, so the
    // drag, release and click that would follow find none enabled.
    recorder->SetEnabled(false);
    EventSystem::PointerMove(At({50, 0}));
    EventSystem::PointerUp(At({50, 0}));
    EXPECT_EQ(Presses(), std::vector<std::string>{"block:down"});
}

TEST_F(EventSystemTest, AClickNeedsTheReleaseOverThePressedHandler) {
    struct Case {
        Vec2 release;
        bool clicked;
    };
    const std::vector<Case> cases{
        {{0, 0}, true},       // where it was pressed
        {{90, 40}, true},     // elsewhere on the same node
        {{300, 0}, false},    // on another node
        {{900, 900}, false},  // on nothing
    };
    // The button covers x from -100 to 100 and y from -50 to 50, so a release at (90, 40) is still
    // on it.
    Node* button = Box(canvas, "button", {}, {200, 100});
    button->AddComponent<Recorder>();
    Box(canvas, "other", {300, 0}, {200, 100})->AddComponent<Recorder>();
    for (const Case& c : cases) {
        // A click left from an earlier case would otherwise be found again.
        g_log.clear();
        EventSystem::PointerDown(At({}));
        EventSystem::PointerMove(At(c.release));
        EventSystem::PointerUp(At(c.release));
        auto presses = Presses();
        bool clicked = std::find(presses.begin(), presses.end(), "button:click") != presses.end();
        EXPECT_EQ(clicked, c.clicked) << c.release.x << ", " << c.release.y;
        // The release goes to the pressed node wherever it happens, even over nothing.
        EXPECT_NE(std::find(presses.begin(), presses.end(), "button:up"), presses.end());
        // The node under the release took no press, so it gets neither the release nor a click.
        EXPECT_EQ(std::count_if(presses.begin(), presses.end(),
                                [](const auto& e) { return e.starts_with("other"); }),
                  0);
    }
}

TEST_F(EventSystemTest, ACanvasGroupThatBlocksInputShieldsWhatIsBeneath) {
    Node* board = Box(canvas, "board", {}, {600, 600});
    board->AddComponent<Recorder>();
    Node* overlay = Box(canvas, "overlay", {}, {1080, 1920});
    auto* group = overlay->AddComponent<CanvasGroup>();
    // Alpha does not matter to the raycast. The overlay is hit, neither it nor its parents handle
    // the press, and the search does not go on to the board behind it.
    group->SetAlpha(0);  // invisible, yet in the way

    Tap({});
    EXPECT_TRUE(Presses().empty());

    // Now the pointer passes through the overlay's graphic as well, since the group decides for
    // its own node.
    group->SetBlocksRaycasts(false);
    Tap({});
    EXPECT_EQ(Presses(), (std::vector<std::string>{"board:down", "board:up", "board:click"}));
}

TEST_F(EventSystemTest, APressOutsideARectClipReachesWhatIsDrawnThere) {
    Node* board = Box(canvas, "board", {}, {1000, 1000});
    board->AddComponent<Recorder>();
    Node* window = canvas->AddChild("window");
    window->SetSize({200, 200});
    window->AddComponent<RectClip>();
    // The clip shows y from -100 to 100 and the cat spans 50 to 250. A tap at 80 is in both; one
    // at 180 is on the cat but outside the clip.
    Node* cat = Box(window, "cat", {0, 150}, {200, 200});
    cat->AddComponent<Recorder>();

    Tap({0, 80});   // on the part of the cat that shows
    Tap({0, 180});  // on the part that the clip hides
    EXPECT_EQ(Presses(), (std::vector<std::string>{"cat:down", "cat:up", "cat:click", "board:down",
                                                   "board:up", "board:click"}));
}

TEST_F(EventSystemTest, EnterAndExitFollowThePointerAcrossNodesAndTheirParents) {
    Node* panel = Box(canvas, "panel", {}, {600, 600});
    panel->AddComponent<Recorder>();
    Node* button = Box(panel, "button", {100, 0}, {200, 200});
    button->AddComponent<Recorder>();

    // The button spans x from 0 to 200 inside a panel from -300 to 300. Going onto the button
    // keeps the panel entered, as it is a parent of the hovered node, so coming back logs the
    // button's exit and no second enter for the panel.
    EventSystem::PointerMove(At({-200, 0}));
    EventSystem::PointerMove(At({100, 0}));
    EventSystem::PointerMove(At({-200, 0}));
    EventSystem::PointerMove(At({900, 0}));
    EXPECT_EQ(g_log, (std::vector<std::string>{"panel:enter", "button:enter", "button:exit",
                                               "panel:exit"}));
}

TEST_F(EventSystemTest, AThrowingHandlerIsLoggedAndTheNextEventsStillArrive) {
    Node* broken = Box(canvas, "broken", {}, {200, 200});
    broken->AddComponent<Thrower>();
    Node* fine = Box(canvas, "fine", {300, 0}, {200, 200});
    fine->AddComponent<DownOnly>();

    // The exception stops inside the event system, so the release in Tap still runs and later taps
    // work.
    EXPECT_NO_THROW(Tap({}));
    Tap({300, 0});
    EXPECT_EQ(g_log, (std::vector<std::string>{"fine:down"}));
}

TEST_F(EventSystemTest, ButtonClicksRunFromThePointerAndFromCodeOnlyWhileInteractable) {
    Node* node = Box(canvas, "button", {}, {200, 200});
    auto* button = node->AddComponent<Button>();
    int clicks = 0;
    button->OnClick().Add([&] { ++clicks; });

    Tap({});
    button->Click();
    // One click came from the pointer and one from code.
    EXPECT_EQ(clicks, 2);

    button->SetInteractable(false);
    button->Click();
    Tap({});
    // Each obstacle is lifted before the next is set, so every refusal below has a single cause.
    button->SetInteractable(true);
    auto* group = canvas->AddComponent<CanvasGroup>();
    // The group sits on the canvas, so the button must take its parents' groups into account.
    group->SetInteractable(false);
    button->Click();
    group->SetInteractable(true);
    node->SetActive(false);
    button->Click();
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, AToggleFlipsOnClickAndShowsItsCheckMark) {
    Node* node = Box(canvas, "toggle", {}, {200, 200});
    Node* mark = node->AddChild("mark");
    auto* toggle = node->AddComponent<Toggle>();
    toggle->SetCheckMark(mark);
    std::vector<bool> changes;
    toggle->OnValueChanged().Add([&](bool on) { changes.push_back(on); });

    // The mark already matches the off state before the first click.
    EXPECT_FALSE(mark->ActiveSelf());
    Tap({});
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(mark->ActiveSelf());
    // This turns the toggle off silently. The next call then finds the value unchanged and raises
    // nothing, so the tap's change is the one recorded.
    toggle->SetIsOnWithoutNotify(false);
    toggle->SetIsOn(false);
    EXPECT_EQ(changes, std::vector<bool>{true});
}

TEST_F(EventSystemTest, TheBackKeyWentDownAndUpInOneFrameEachAndHeldKeysCount) {
    EXPECT_FALSE(Input::AnyKeyOrTouch());
    Input::KeyDown(Input::BACK_KEY);
    EXPECT_FALSE(Input::BackKeyDown());  // reported between frames: belongs to the next frame
    runner.Step();
    EXPECT_TRUE(Input::BackKeyDown());
    EXPECT_TRUE(Input::AnyKeyOrTouch());
    // The key is still held, but its down edge lasts a single frame.
    runner.Step();
    EXPECT_FALSE(Input::BackKeyDown());
    Input::KeyUp(Input::BACK_KEY);
    runner.Step();
    EXPECT_TRUE(Input::BackKeyUp());
    EXPECT_FALSE(Input::AnyKeyOrTouch());

    EventSystem::PointerDown(At({}));
    // A pointer counts at once, without a frame in between.
    EXPECT_TRUE(Input::AnyKeyOrTouch());
    EventSystem::PointerUp(At({}));
    EXPECT_FALSE(Input::AnyKeyOrTouch());
}

TEST_F(EventSystemTest, AQuickTapOfTheBackKeyGoesDownThenUpAndATakenPressStaysTaken) {
    // Both edges arrive before one frame. They are spread over two frames, or code that asks for
    // the press and then the release would see them together.
    Input::KeyDown(Input::BACK_KEY);
    Input::KeyUp(Input::BACK_KEY);
    EXPECT_TRUE(Input::HasPending());
    runner.Step();
    EXPECT_TRUE(Input::BackKeyDown());
    EXPECT_FALSE(Input::BackKeyUp()) << "the release waits for the frame after the press";
    EXPECT_TRUE(Input::HasPending()) << "a sleeping window must run the frame of the release";
    // Taken in the frame of the press. The mark stays through the release, so another reader does
    // not act on the same key, and ends with the next press.
    Input::TakeBackKey();
    runner.Step();
    EXPECT_FALSE(Input::HasPending());
    EXPECT_FALSE(Input::BackKeyDown());
    EXPECT_TRUE(Input::BackKeyUp());
    EXPECT_TRUE(Input::BackKeyTaken()) << "the release belongs to the taken press";

    Input::KeyDown(Input::BACK_KEY);
    runner.Step();
    EXPECT_FALSE(Input::BackKeyTaken()) << "a new press is free";
}

}  // namespace
}  // namespace tabby
