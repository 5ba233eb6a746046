/*
 * Checks the short message tip: the first Show creates it under the ModTip layer, and later calls
 * reuse that node with new text and a new two-second wait. Time passes only through the runner, so
 * each visibility check depends on the seconds run before it.
 */
#include <gtest/gtest.h>

#include "engine/SceneFixture.h"
#include "engine/scene/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "ui/scenes/SmallDialogs.h"
#include "ui/views/ModTip.h"
#include "ui/widgets/CommonTip.h"

namespace tabby {
namespace {

class CommonTipTest : public SceneFixture {
protected:
    CommonTipTest() {
        RegisterDialogTemplates();
        canvas->AddChild("ModTip")->AddComponent<ModTip>();
    }

    static bool Visible() {
        CommonTip* tip = CommonTip::Ins();
        return tip != nullptr && tip->GetNode()->ActiveInHierarchy() &&
               tip->canvasGroup->Alpha() > 0;
    }
};

TEST_F(CommonTipTest, TheFirstMessageSpawnsTheTipFromTheTipLayer) {
    ASSERT_EQ(CommonTip::Ins(), nullptr);
    CommonTip::Show("Not enough gems");
    ASSERT_NE(CommonTip::Ins(), nullptr);
    EXPECT_TRUE(CommonTip::Ins()->GetNode()->IsChildOf(ModTip::Ins()->GetNode()));
    EXPECT_EQ(CommonTip::Ins()->Content->Content(), "Not enough gems");
    runner.RunFor(0.3);
    EXPECT_FLOAT_EQ(CommonTip::Ins()->canvasGroup->Alpha(), 1);
}

TEST_F(CommonTipTest, ASecondMessageReplacesTheFirstAndStaysTwoSecondsFromIt) {
    CommonTip::Show("first");
    runner.RunFor(0.5);
    Node* tip = CommonTip::Ins()->GetNode();
    CommonTip::Show("second");
    EXPECT_EQ(CommonTip::Ins()->GetNode(), tip);
    EXPECT_EQ(CommonTip::Ins()->Content->Content(), "second");
    // At this point 2.4 seconds have passed since the first message, so a wait still counted from
    // it would have hidden the tip already. The next 0.2 brings the second message to 2.1 seconds.
    runner.RunFor(1.9);
    EXPECT_TRUE(Visible());
    runner.RunFor(0.2);
    EXPECT_FALSE(Visible());
    EXPECT_FALSE(tip->ActiveSelf());
}

}  // namespace
}  // namespace tabby
