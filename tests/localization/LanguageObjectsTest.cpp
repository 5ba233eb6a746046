/*
 * Runs two node components under Russian: one fills a label's text from a key, the other switches
 * nodes on or off by language. The fixture writes a one-entry table, selects Russian and loads
 * that table. The tests then hang nodes under a shared root and read back their text or active
 * flags.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "localization/LString.h"
#include "localization/LocalizationFixture.h"
#include "localization/LocalizedUtil.h"
#include "localization/ShowByLang.h"
#include "localization/TextHelper.h"

namespace tabby {
namespace {

class LanguageObjectsTest : public LocalizationFixture {
protected:
    // The language is chosen before the load, because a table is read from the current language's
    // folder. The base constructor has already pointed the assets folder at this test's own
    // directory.
    LanguageObjectsTest() {
        WriteAsset("ru/UIPrefabText.json", R"({"MainBoard_Button_Text": "Играть"})");
        Localization::Init(LanguageEnum::ru);
        LString::Load_UIPrefabText();
        root = Engine::Current().CreateRoot("Board");
    }

    Node* Label(const char* name, const char* authored) {
        Node* node = root->AddChild(name);
        node->AddComponent<Text>()->SetContent(authored);
        return node;
    }

    Node* root = nullptr;
};

TEST_F(LanguageObjectsTest, ALabelWithAKeyShowsItsText) {
    Node* play = Label("Play", "Play");
    play->AddComponent<TextHelper>("MainBoard_Button_Text");
    EXPECT_EQ(play->GetComponent<Text>()->Content(), "Играть");

    // No key: the label keeps what it was given.
    Node* plain = Label("Plain", "x3");
    plain->AddComponent<TextHelper>("");
    EXPECT_EQ(plain->GetComponent<Text>()->Content(), "x3");

    // An inactive label takes its text when it first becomes active.
    Node* later = Label("Later", "Play");
    // Deactivated before the component is added, so adding it leaves "Play" in place until the
    // activation below.
    later->SetActive(false);
    later->AddComponent<TextHelper>("MainBoard_Button_Text");
    EXPECT_EQ(later->GetComponent<Text>()->Content(), "Play");
    later->SetActive(true);
    EXPECT_EQ(later->GetComponent<Text>()->Content(), "Играть");
}

TEST_F(LanguageObjectsTest, ObjectsShowOnlyInTheirLanguages) {
    struct Case {
        std::vector<LanguageEnum> langs;
        bool show;
        bool active;
    };
    // With Russian in the list the node's active flag equals show, otherwise it is the opposite:
    // {zh, zht} with true gives inactive, {zh} with false gives active. An empty list counts as
    // one without Russian.
    const std::vector<Case> cases{
        {{LanguageEnum::ru}, true, true},
        {{LanguageEnum::zh, LanguageEnum::zht}, true, false},
        {{LanguageEnum::ru, LanguageEnum::en}, false, false},
        {{LanguageEnum::zh}, false, true},
        {{}, true, false},
    };
    for (const Case& c : cases) {
        Node* self = root->AddChild("Self");
        self->AddComponent<ShowByLang>(c.langs, c.show);
        EXPECT_EQ(self->ActiveSelf(), c.active);

        // With targets the component's own object stays as it is.
        Node* holder = root->AddChild("Holder");
        Node* a = root->AddChild("A");
        Node* b = root->AddChild("B");
        // Starts in the state opposite to the expected one, so the component has to change it.
        b->SetActive(!c.active);
        holder->AddComponent<ShowByLang>(c.langs, c.show, std::vector<Weak<Node>>{a, b});
        EXPECT_TRUE(holder->ActiveSelf());
        EXPECT_EQ(a->ActiveSelf(), c.active);
        EXPECT_EQ(b->ActiveSelf(), c.active);
    }
}

}  // namespace
}  // namespace tabby
