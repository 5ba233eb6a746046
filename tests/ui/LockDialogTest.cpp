/*
 * Checks the pop-up that offers a tool to the player: what it shows for each tool type, and what
 * its use button does. The fixture builds the pop-up and shows it, then each test sets a type and
 * reads the widgets or presses the button. The press reaches the tool through a callback that the
 * owner supplies, and a tip appears when there is none.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/SceneFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Popup.h"
#include "engine/ui/Text.h"
#include "localization/EnglishTexts.h"
#include "localization/LocalizedUtil.h"
#include "ui/dialogs/LockDialog.h"
#include "ui/scenes/SmallDialogs.h"
#include "ui/views/ModTip.h"
#include "ui/widgets/CommonTip.h"
#include "ui/widgets/NodeBuilders.h"

namespace tabby {
namespace {

class LockDialogTest : public SceneFixture {
protected:
    LockDialogTest() {
        // The texts are shared by the whole program, so the destructor unloads them again.
        LoadEnglishTexts();
        RegisterDialogTemplates();
        canvas->AddChild("ModTip")->AddComponent<ModTip>();
        dialog = BuildLockPopup(canvas);
        Popup::Show("Lock");
    }
    ~LockDialogTest() override { UnloadTexts(); }

    LockDialog* dialog = nullptr;
};

TEST_F(LockDialogTest, EachToolIsOfferedWithItsPictureNameAndDescription) {
    struct Case {
        ToolType type;
        const char* sprite;
        const char* name;
        const char* description;
    };
    const Case cases[] = {
        {ToolType::Tool2, "Sprites/tool_can", "can", "can_desc"},
        {ToolType::Tool3, "Sprites/tool_bell", "bell", "bell_desc"},
        {ToolType::Tool1, "Sprites/tool_lightning", "lighting", "lighting_desc"},
    };
    for (const Case& c : cases) {
        dialog->Set(c.type);
        EXPECT_EQ(dialog->icon->Sprite(), c.sprite);
        EXPECT_EQ(dialog->icon->GetNode()->Size(), (Vec2{160, 160})) << "the picture's own size";
        std::string name = LocalizedUtil::ToLocalized(c.name);
        // A missing entry could come back as its own key, and the comparisons below would then
        // pass without any real text.
        EXPECT_NE(name, c.name) << "a text for " << c.name;
        EXPECT_EQ(dialog->text1->Content(), LocalizedUtil::ToLocalized("help", name));
        EXPECT_EQ(dialog->text2->Content(), LocalizedUtil::ToLocalized(c.description));
    }
}

TEST_F(LockDialogTest, GemsChangeNothingOnTheOffer) {
    dialog->Set(ToolType::Tool3);
    // The type does change to Gem, but the picture of the bell set before it stays.
    dialog->Set(ToolType::Gem);
    EXPECT_EQ(dialog->Type(), ToolType::Gem);
    EXPECT_EQ(dialog->icon->Sprite(), "Sprites/tool_bell");
}

TEST_F(LockDialogTest, UsingTheOfferClosesItAndPressesTheToolsButton) {
    std::optional<ToolType> pressed;
    dialog->pressToolButton = [&pressed](ToolType type) { pressed = type; };
    dialog->Set(ToolType::Tool2);
    runner.RunFor(0.5);
    dialog->GetNode()->Find("Use")->GetComponent<Button>()->Click();
    // No frame runs after the click: the callback and the closing both happen within it.
    EXPECT_EQ(pressed, ToolType::Tool2);
    EXPECT_FALSE(Popup::Find("Lock")->IsShown());
}

TEST_F(LockDialogTest, WithoutTheToolButtonsThePlayerIsToldSo) {
    runner.RunFor(0.5);
    // `pressToolButton` was left unset, which leads to the tip.
    dialog->OnRightUseClick();
    ASSERT_NE(CommonTip::Ins(), nullptr);
    EXPECT_EQ(CommonTip::Ins()->Content->Content(), LocalizedUtil::ToLocalized("tools_not_ready"));
}

}  // namespace
}  // namespace tabby
