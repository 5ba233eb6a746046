/*
 * Shows a view twice through the view stack and checks that its scale and alpha start low and end
 * at 1 both times.
 */
#include <gtest/gtest.h>

#include "ViewStackFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/views/TweenOnUIShow.h"
#include "ui/views/UIGroup.h"

namespace tabby {
namespace {

class TweenOnUIShowTest : public ViewStackFixture {
protected:
    TweenOnUIShowTest() {
        Templates::Register("Test/Grow", [](Node* parent) {
            Node* view = parent->AddChild("Grow");
            view->AddComponent<CanvasGroup>();
            view->AddComponent<TweenOnUIShow>();
            return view;
        });
    }
};

TEST_F(TweenOnUIShowTest, EveryShowingReplaysTheGrowAndFadeFromItsBeginning) {
    // The second round is the telling one: the kept view comes back with scale 1 and alpha 1 from
    // the first, so the start values hold only if showing resets them.
    for (int showing = 1; showing <= 2; ++showing) {
        Node* view = stack->Cover({"Test/Grow"}).Items()[0].Instance.Get();
        auto* group = view->GetComponent<CanvasGroup>();
        EXPECT_FLOAT_EQ(view->LocalScale().x, TweenOnUIShow::START_SCALE) << showing;
        EXPECT_FLOAT_EQ(group->Alpha(), 0) << showing;
        runner.RunFor(TweenOnUIShow::SECONDS + 0.05);
        EXPECT_FLOAT_EQ(view->LocalScale().x, 1) << showing;
        EXPECT_FLOAT_EQ(group->Alpha(), 1) << showing;
        // Passing false keeps the instance for the next Cover() instead of destroying it.
        stack->Back(false);
    }
}

}  // namespace
}  // namespace tabby
