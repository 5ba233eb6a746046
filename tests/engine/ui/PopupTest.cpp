/*
 * Takes two popups through showing, hiding and being cut short, and checks their events, their
 * final look and the shade beneath them. Both sit under one layer node, start inactive and write
 * their events to a log in the fixture. Show and Hide act at once on state, events and shade,
 * while scale and opacity need frames, so the tests check before and after Animate.
 */
#include <string>
#include <vector>

#include "engine/SceneFixture.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Popup.h"
#include "engine/ui/PopupLayer.h"

namespace tabby {
namespace {

class PopupTest : public SceneFixture {
protected:
    // The layer component is in place before the popups are created as children of its node.
    PopupTest() {
        layer = canvas->AddChild("Popups");
        layer->Stretch();
        popupLayer = layer->AddComponent<PopupLayer>();
        relive = Make("Relive");
        pause = Make("Pause");
    }

    Popup* Make(const std::string& name) {
        Node* node = Box(layer, name.c_str(), {}, {600, 400});
        auto* popup = node->AddComponent<Popup>(name);
        node->SetActive(false);
        // The listeners copy the name, since the parameter is gone when they run. They also hold
        // the fixture, whose log they write to.
        popup->OnShow().Add([this, name] { log.push_back(name + ":show"); });
        popup->OnHideStart().Add([this, name] { log.push_back(name + ":hide-start"); });
        popup->OnHidden().Add([this, name] { log.push_back(name + ":hidden"); });
        return popup;
    }
    // The small margin carries the run past the end of the animation, so final values can be
    // compared.
    void Animate() { runner.RunFor(Popup::ANIMATION_SECONDS + 0.05); }

    Node* layer = nullptr;
    PopupLayer* popupLayer = nullptr;
    Popup* relive = nullptr;
    Popup* pause = nullptr;
    std::vector<std::string> log;
};

TEST_F(PopupTest, ShowingAndHidingByNameAnimateAndRaiseTheirEvents) {
    EXPECT_TRUE(Popup::Show("Relive"));
    Node* node = relive->GetNode();
    EXPECT_TRUE(node->ActiveSelf());
    EXPECT_EQ(log, std::vector<std::string>{"Relive:show"});
    // The popup is active and its event is out, but no frame has run, so the fade still stands at
    // its start.
    EXPECT_FLOAT_EQ(node->GetComponent<CanvasGroup>()->Alpha(), 0);
    Animate();
    EXPECT_FLOAT_EQ(node->GetComponent<CanvasGroup>()->Alpha(), 1);
    EXPECT_FLOAT_EQ(node->LocalScale().x, 1);

    EXPECT_TRUE(Popup::Hide("Relive"));
    EXPECT_EQ(log.back(), "Relive:hide-start");  // at once, as the animation starts
    EXPECT_TRUE(node->ActiveSelf());
    // During the fade the popup counts as hidden although its node is active. The node is switched
    // off when the animation ends.
    EXPECT_TRUE(relive->IsShown() == false);
    relive->Hide();  // hiding again changes nothing
    Animate();
    EXPECT_FALSE(node->ActiveSelf());
    EXPECT_EQ(log, (std::vector<std::string>{"Relive:show", "Relive:hide-start", "Relive:hidden"}));

    EXPECT_FALSE(Popup::Show("NoSuchPopup"));
    EXPECT_EQ(Popup::Find("Pause"), pause);
}

TEST_F(PopupTest, PopupsAnimateWhileTheGameIsFrozen) {
    // At scale 0 the scaled time stands still, so the animation has to run on unscaled time.
    Time::SetTimeScale(0);
    relive->Show();
    Animate();
    EXPECT_FLOAT_EQ(relive->GetNode()->GetComponent<CanvasGroup>()->Alpha(), 1);
    relive->Hide();
    Animate();
    EXPECT_FALSE(relive->GetNode()->ActiveSelf());
    Time::SetTimeScale(1);
}

TEST_F(PopupTest, ShowingDuringTheHideAnimationKeepsThePopupOpen) {
    relive->Show();
    Animate();
    relive->Hide();
    // One frame leaves the hide under way when the popup is shown again.
    runner.Step();
    relive->Show();
    Animate();
    EXPECT_TRUE(relive->GetNode()->ActiveSelf());
    EXPECT_TRUE(relive->IsShown());
    EXPECT_FLOAT_EQ(relive->GetNode()->GetComponent<CanvasGroup>()->Alpha(), 1);
    // There is no "hidden" entry: the second show cancels the rest of the hide, which would
    // otherwise switch the node off during Animate.
    EXPECT_EQ(log, (std::vector<std::string>{"Relive:show", "Relive:hide-start", "Relive:show"}));
}

TEST_F(PopupTest, HidingAtOnceEndsItInThatFrameShownOrHalfwayHidden) {
    struct Case {
        const char* when;
        bool hiding;                      // a hide animation is under way
        std::vector<std::string> events;  // raised by HideAtOnce
    };
    for (const Case& c : {Case{"shown", false, {"Pause:hide-start", "Pause:hidden"}},
                          Case{"hiding", true, {"Pause:hidden"}}}) {
        SCOPED_TRACE(c.when);
        pause->Show();
        Animate();
        if (c.hiding) {
            pause->Hide();
            runner.Step();
        }
        // In the second case this drops the "hide-start" already raised by Hide, leaving "hidden"
        // as the one event still due.
        log.clear();
        pause->HideAtOnce();
        EXPECT_FALSE(pause->GetNode()->ActiveSelf());
        EXPECT_FALSE(pause->IsShown());
        EXPECT_FALSE(layer->Find("Shade")->ActiveSelf());
        EXPECT_EQ(log, c.events);
        Animate();  // the cut-short hide ends nothing more
        EXPECT_EQ(log, c.events);
    }
    pause->HideAtOnce();  // already hidden: nothing
    // The log still holds the entry from the last round of the loop, so nothing was added.
    EXPECT_EQ(log, (std::vector<std::string>{"Pause:hidden"}));
    pause->Show();
    Animate();
    // A hide cut short may stop with scale and opacity partway. The next show must still end at
    // full size and opacity.
    EXPECT_FLOAT_EQ(pause->GetNode()->LocalScale().x, 1);
    EXPECT_FLOAT_EQ(pause->GetNode()->GetComponent<CanvasGroup>()->Alpha(), 1);
}

TEST_F(PopupTest, TheShadeLiesUnderTheTopmostShownPopupAndTakesThePointer) {
    Node* shade = popupLayer->Shade();
    ASSERT_NE(shade, nullptr);
    EXPECT_FALSE(shade->ActiveSelf());

    relive->Show();
    pause->Show();
    EXPECT_TRUE(shade->ActiveSelf());
    // The shade sits directly beneath the popup in the sibling order: above the other popup, below
    // this one.
    EXPECT_EQ(shade->SiblingIndex() + 1, pause->GetNode()->SiblingIndex());
    EXPECT_EQ(EventSystem::Raycast(At({0, 0})), pause->GetNode());
    // The popups reach 300 to the side and 200 up, so (500, 900) is outside both and meets the
    // shade.
    EXPECT_EQ(EventSystem::Raycast(At({500, 900})), shade);

    pause->Hide();
    // The shade moves down within the Hide call, while the closing popup is still fading.
    EXPECT_EQ(shade->SiblingIndex() + 1, relive->GetNode()->SiblingIndex());
    EXPECT_EQ(EventSystem::Raycast(At({500, 900})), shade);
    // The last one hiding: the shade fades out with it and takes no more presses.
    relive->Hide();
    EXPECT_TRUE(shade->ActiveSelf());
    EXPECT_EQ(EventSystem::Raycast(At({500, 900})), nullptr);
    // One frame into the fade the opacity lies strictly between nothing and the full shade.
    runner.Step();
    float fading = shade->GetComponent<Image>()->Alpha();
    EXPECT_GT(fading, 0);
    EXPECT_LT(fading, PopupLayer::SHADE_ALPHA);
    Animate();
    EXPECT_FALSE(shade->ActiveSelf());
    // Shown again, it is whole at once.
    pause->Show();
    EXPECT_FLOAT_EQ(shade->GetComponent<Image>()->Alpha(), PopupLayer::SHADE_ALPHA);
    EXPECT_EQ(EventSystem::Raycast(At({500, 900})), shade);
}

TEST_F(PopupTest, ADestroyedPopupIsNoLongerFound) {
    // No frame is stepped, so the name must be free as soon as the node is destroyed.
    Destroy(pause->GetNode());
    EXPECT_EQ(Popup::Find("Pause"), nullptr);
    EXPECT_FALSE(Popup::Hide("Pause"));
}

}  // namespace
}  // namespace tabby
