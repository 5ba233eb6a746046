/*
 * Presses the stars of the rating popup through the pointer and checks which ones light, what
 * number is reported and when the profile is marked as rated. A press only changes the stars;
 * confirming with OnRateUsClick reports their number to OnRateUs, hides the popup and sets
 * isClickRateUs.
 */
#include <gtest/gtest.h>

#include <vector>

#include "data/PublicDataController.h"
#include "engine/SceneFixture.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Popup.h"
#include "ui/dialogs/CommentDialog.h"
#include "ui/dialogs/RateComponent.h"
#include "ui/scenes/SmallDialogs.h"
#include "ui/widgets/Star.h"

namespace tabby {
namespace {

// The popup "Comment" as the game builds it, over a fresh profile.
class RatingTest : public SceneFixture {
protected:
    RatingTest() {
        profile = engine.CreateRoot("Data")->AddComponent<PublicDataController>();
        // Starts from false, so a true seen later can only come from the test's own rating.
        profile->isClickRateUs.SetValue(false);
        dialog = BuildCommentPopup(canvas);
        Popup::Show("Comment");
        runner.RunFor(0.5);
        rate = dialog->rateComponent;
    }

    std::vector<bool> Lit() const {
        std::vector<bool> lit;
        for (const Star* star : rate->stars) {
            lit.push_back(star->Select());
        }
        return lit;
    }

    // Presses the star with the pointer, as a player does.
    void Press(int index) {
        Node* star = rate->stars.at(index)->GetNode();
        // Taking the canvas's position away turns the star's scene position into one relative to
        // the canvas, which is what At is given.
        EventSystem::PointerDown(At(star->Position() - canvas->Position()));
    }

    PublicDataController* profile = nullptr;
    CommentDialog* dialog = nullptr;
    RateComponent* rate = nullptr;
};

TEST_F(RatingTest, AllStarsStartLit) {
    EXPECT_EQ(Lit(), std::vector<bool>(5, true));
}

TEST_F(RatingTest, PressingAStarLightsItAndEveryStarBeforeIt) {
    struct Case {
        int pressed;
        std::vector<bool> lit;
        int confirmed;
    };
    // Stars are pressed by index from 0 but reported as a count from 1: pressing index 2 lights 0,
    // 1 and 2 and reports 3. The cases share one dialog, so the rating also goes down from 3 to 1
    // and up again to 5.
    const Case cases[] = {
        {2, {true, true, true, false, false}, 3},
        {0, {true, false, false, false, false}, 1},
        {4, {true, true, true, true, true}, 5},
    };
    std::vector<int> reported;
    rate->OnRateUs.Add([&reported](int stars) { reported.push_back(stars); });
    for (const Case& c : cases) {
        Press(c.pressed);
        // The pointer is released far from the star, so the press alone must have set the rating.
        EventSystem::PointerUp(At({0, -2000}));
        EXPECT_EQ(Lit(), c.lit) << "pressed star " << c.pressed + 1;
        rate->OnRateUsClick();
        // Calling back() on an empty vector is undefined, so the test has to stop here if nothing
        // was reported.
        ASSERT_FALSE(reported.empty());
        EXPECT_EQ(reported.back(), c.confirmed);
    }
}

TEST_F(RatingTest, AnyRatingClosesTheDialogAndMarksThePlayerAsHavingRated) {
    Press(0);
    rate->OnRateUsClick();
    EXPECT_FALSE(Popup::Find("Comment")->IsShown());
    EXPECT_TRUE(profile->isClickRateUs.Value());
}

TEST_F(RatingTest, ClosingOnlyHidesTheDialog) {
    dialog->OnCloseClick();
    EXPECT_FALSE(Popup::Find("Comment")->IsShown());
    EXPECT_FALSE(profile->isClickRateUs.Value());
}

}  // namespace
}  // namespace tabby
