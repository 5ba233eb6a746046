/*
 * Opens the tutorial popup and presses its Continue button, once with a step3 callback set and
 * once without. With the callback the popup closes and the callback runs once; without it a common
 * tip tells the player that the tutorial is not ready.
 */
#include <gtest/gtest.h>

#include "engine/SceneFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Popup.h"
#include "engine/ui/Text.h"
#include "localization/EnglishTexts.h"
#include "localization/LocalizedUtil.h"
#include "ui/dialogs/TutorialDialog.h"
#include "ui/scenes/SmallDialogs.h"
#include "ui/views/ModTip.h"
#include "ui/widgets/CommonTip.h"
#include "ui/widgets/NodeBuilders.h"

namespace tabby {
namespace {

class TutorialDialogTest : public SceneFixture {
protected:
    TutorialDialogTest() {
        LoadEnglishTexts();
        RegisterDialogTemplates();
        canvas->AddChild("ModTip")->AddComponent<ModTip>();
        dialog = BuildTutorialPopup(canvas);
        Popup::Show("Tutorial");
        // Gives the popup half a second of frames after Show() before a test presses Continue.
        runner.RunFor(0.5);
    }
    // Undoes LoadEnglishTexts(), so the texts do not carry over into the next test.
    ~TutorialDialogTest() override { UnloadTexts(); }

    void Continue() { dialog->GetNode()->Find("Continue")->GetComponent<Button>()->Click(); }

    TutorialDialog* dialog = nullptr;
};

TEST_F(TutorialDialogTest, ContinuingClosesTheExplanationAndGoesOnWithTheTutorial) {
    int steps = 0;
    dialog->step3 = [&steps] { ++steps; };
    Continue();
    EXPECT_FALSE(Popup::Find("Tutorial")->IsShown());
    EXPECT_EQ(steps, 1);
}

TEST_F(TutorialDialogTest, WithoutTheTutorialThePlayerIsToldSo) {
    Continue();
    // A fatal check, because the next line dereferences the tip.
    ASSERT_NE(CommonTip::Ins(), nullptr);
    EXPECT_EQ(CommonTip::Ins()->Content->Content(),
              LocalizedUtil::ToLocalized("tutorial_not_ready"));
}

}  // namespace
}  // namespace tabby
