/*
 * Exercises a row of tabs in which activating one lights it, shows its page and deactivates its
 * siblings. The tests call SetActive() directly or tap through the event system, where the Toggle
 * passes its value on to the tab. The tabs' events go into a shared log that shows their order,
 * while Shown() reads the resulting state.
 */
#include <string>
#include <vector>

#include "engine/SceneFixture.h"
#include "engine/ui/Toggle.h"
#include "ui/widgets/TabBtn.h"

namespace tabby {
namespace {

// A row of three tabs, each with its own page, as a gem store's tabs are built.
class TabBtnTest : public SceneFixture {
protected:
    TabBtnTest() {
        row = canvas->AddChild("Tabs");
        for (int i = 0; i < 3; ++i) {
            std::string name = "Tab" + std::to_string(i);
            Node* node = Box(row, name.c_str(), {static_cast<float>(i - 1) * 300, 0}, {250, 100});
            // Kept inactive until the nodes, contents and listeners are in place, so nothing is
            // enabled half built.
            node->SetActive(false);
            auto* toggle = node->AddComponent<Toggle>();
            auto* tab = node->AddComponent<TabBtn>();
            tab->activeNode = node->AddChild("Lit");
            tab->disactiveNode = node->AddChild("Dim");
            tab->contents = {canvas->AddChild("Page" + std::to_string(i))};
            tab->customArg = name;
            tab->onActiveChange.Add([this](bool active, const std::string& arg) {
                log.push_back(arg + (active ? ":on" : ":off"));
            });
            // A tap reaches the tab only through this link: the Toggle changes its value and the
            // tab reacts to it.
            toggle->OnValueChanged().Add([tab](bool on) { tab->OnToggleOn(on); });
            node->SetActive(true);
            tabs.push_back(tab);
        }
    }
    void Tap(int i) {
        // The row is not moved from its place on the canvas, so a tab's own position serves as the
        // canvas position. The tabs lie at x = -300, 0 and 300 and are 250 wide, so a tap hits
        // just one.
        Vec2 at = tabs[static_cast<size_t>(i)]->GetNode()->AnchoredPosition();
        EventSystem::PointerDown(At(at));
        EventSystem::PointerUp(At(at));
    }
    // Also checks each tab for consistency: exactly one of its two pictures is active, and its
    // page follows isActived.
    std::vector<bool> Shown() const {
        std::vector<bool> shown;
        for (const TabBtn* tab : tabs) {
            EXPECT_NE(tab->activeNode->ActiveSelf(), tab->disactiveNode->ActiveSelf());
            EXPECT_EQ(tab->contents[0]->ActiveSelf(), tab->isActived);
            shown.push_back(tab->isActived);
        }
        return shown;
    }

    Node* row = nullptr;
    std::vector<TabBtn*> tabs;
    std::vector<std::string> log;
};

TEST_F(TabBtnTest, ActivatingATabDeactivatesItsSiblingsBeforeItsOwnEvent) {
    tabs[0]->SetActive(true);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
    log.clear();
    tabs[2]->SetActive(true);
    // Tab1 was not active, yet it reports off too: siblings are told whatever their state, and the
    // chosen tab reports last.
    EXPECT_EQ(log, (std::vector<std::string>{"Tab0:off", "Tab1:off", "Tab2:on"}));
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true}));

    log.clear();
    tabs[2]->SetActive(true);   // already active
    tabs[1]->SetActive(false);  // only switches on
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true}));
}

TEST_F(TabBtnTest, ASiblingHiddenInTheHierarchyIsLeftAlone) {
    tabs[0]->SetActive(true);
    // A sibling inactive in the hierarchy is skipped. It sends no off event and keeps isActived,
    // so for now two tabs count as active.
    tabs[0]->GetNode()->SetActive(false);
    log.clear();
    tabs[1]->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"Tab2:off", "Tab1:on"}));
    EXPECT_TRUE(tabs[0]->isActived);
}

TEST_F(TabBtnTest, EachTapChoosesItsTabAndTheChosenTabStaysChosen) {
    Tap(0);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
    // A second tap would normally switch the Toggle off. The tab has to keep it on, or the picture
    // and the Toggle would disagree.
    Tap(0);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(tabs[0]->GetNode()->GetComponent<Toggle>()->IsOn());
    Tap(1);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false}));
    // This works only if choosing Tab1 also switched Tab0's Toggle off. Left on, this tap would
    // turn it off instead of choosing the tab.
    Tap(0);  // one tap brings back a tab that another replaced
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
    EXPECT_FALSE(tabs[1]->GetNode()->GetComponent<Toggle>()->IsOn());
}

}  // namespace
}  // namespace tabby
