/*
 * Tests the page stack through two views: the log of show and hide callbacks gives the order of
 * the changes, and the active nodes under the manager give what is visible. Page makes a page that
 * is not yet on the stack, so a test decides with Show and Back when it enters and leaves.
 */
#include <string>
#include <vector>

#include "engine/SceneFixture.h"
#include "engine/scene/Templates.h"
#include "ui/views/AbstractUIManager.h"

namespace tabby {
namespace {

// A type of its own, so that the typed lookup in GetOnResource has something more specific than
// AbstractPage to find.
class NamedPage : public AbstractPage {};

class AbstractUIManagerTest : public SceneFixture {
protected:
    AbstractUIManagerTest() {
        manager = canvas->AddChild("Pages")->AddComponent<AbstractUIManager>();
    }

    AbstractPage* Page(const std::string& name) {
        auto* page = manager->GetNode()->AddChild(name)->AddComponent<AbstractPage>();
        page->OnPageShow = [this, name] { log.push_back(name + ":show"); };
        page->OnPageHide = [this, name] { log.push_back(name + ":hide"); };
        // Pages start hidden, so Shown lists only what the manager activated. This adds no "hide"
        // entry to the log, as the exact log in the first test confirms.
        page->GetNode()->SetActive(false);
        return page;
    }
    std::vector<std::string> Shown() const {
        std::vector<std::string> names;
        Node* pages = manager->GetNode();
        for (size_t i = 0; i < pages->ChildCount(); ++i) {
            if (pages->Child(i)->ActiveSelf()) {
                names.push_back(pages->Child(i)->Name());
            }
        }
        return names;
    }

    AbstractUIManager* manager = nullptr;
    std::vector<std::string> log;
};

TEST_F(AbstractUIManagerTest, OnlyTheTopPageIsShownAndBackReturnsToTheOneUnder) {
    AbstractPage* home = Page("Home");
    AbstractPage* store = Page("Store");
    manager->Show(home);
    manager->Show(store);
    // The page underneath is hidden before the new one is shown.
    EXPECT_EQ(log, (std::vector<std::string>{"Home:show", "Home:hide", "Store:show"}));
    EXPECT_EQ(Shown(), std::vector<std::string>{"Store"});

    manager->Back();
    EXPECT_EQ(manager->Top(), home);
    EXPECT_EQ(Shown(), std::vector<std::string>{"Home"});
    manager->Back();  // the last page stays
    EXPECT_EQ(manager->Depth(), 1u);
    EXPECT_EQ(Shown(), std::vector<std::string>{"Home"});
}

TEST_F(AbstractUIManagerTest, BackToAPagePopsUntilItIsOnTopOrShowsItWhenItWasNotThere) {
    AbstractPage* home = Page("Home");
    AbstractPage* settings = Page("Settings");
    manager->Show(home);
    manager->Show(Page("Store"));
    manager->Show(Page("Item"));
    // The stack is Home, Store, Item at this point; two pages are popped and Home remains.
    manager->Back(home);
    EXPECT_EQ(manager->Depth(), 1u);
    EXPECT_EQ(Shown(), std::vector<std::string>{"Home"});

    manager->Back(home);  // already on top
    EXPECT_EQ(manager->Depth(), 1u);
    log.clear();
    // Settings was never shown, so popping empties the stack and Settings takes the place of Home.
    // The depth is therefore 1 and not 2.
    manager->Back(settings);
    EXPECT_EQ(log, (std::vector<std::string>{"Home:hide", "Settings:show"}));
    EXPECT_EQ(manager->Depth(), 1u);
    EXPECT_EQ(manager->Top(), settings);
}

TEST_F(AbstractUIManagerTest, APageIsBuiltFromItsTemplateOnceAndKept) {
    Templates::Register("UI/TestPage", [](Node* parent) {
        Node* node = parent->AddChild("TestPage");
        node->AddComponent<NamedPage>();
        return node;
    });
    Templates::Register("UI/NoPage", [](Node* parent) { return parent->AddChild("NoPage"); });
    int built = 0;
    // Counts how often a page is handed over as new; a page that was kept must not trigger it
    // again.
    auto firstGet = [&](NamedPage*) { ++built; };

    NamedPage* page = manager->GetOnResource<NamedPage>("UI/TestPage", firstGet);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetNode()->Parent(), manager->GetNode());
    EXPECT_EQ(manager->GetOnResource<NamedPage>("UI/TestPage", firstGet), page);
    EXPECT_EQ(built, 1);

    EXPECT_EQ(manager->GetOnResource<NamedPage>("UI/Missing", firstGet), nullptr);
    // The template builds a node, but without a NamedPage on it. The result is null, and the child
    // count below shows that the node was not left under the manager.
    EXPECT_EQ(manager->GetOnResource<NamedPage>("UI/NoPage", firstGet), nullptr);
    EXPECT_EQ(manager->GetNode()->ChildCount(), 1u);
    EXPECT_EQ(built, 1);
}

}  // namespace
}  // namespace tabby
