/*
 * Plays the ad dialog through a real client against the fixture's ad server, from the request to
 * show an ad to the reward callback. A test scripts the server's next answers, starts the client,
 * opens the dialog through the ads module and then clicks its buttons. The results are read from
 * the top view group, the tip text, the server's request counts and the answers collected in
 * `heard`. The ad info object is shared between the ads module and the dialog, so a test can
 * change the claim state under an open dialog.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/HouseAdFixture.h"
#include "engine/draw/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "ui/dialogs/KeloAdDialog.h"
#include "ui/views/ModMenu.h"
#include "ui/views/UIGroup.h"
#include "ui/widgets/WaitTip.h"

namespace tabby {
namespace {

class KeloAdDialogTest : public HouseAdFixture {
protected:
    // The dialog on top of the main view stack, or nullptr.
    static KeloAdDialog* Dialog() {
        UIGroup* top = ModMenu::Ins()->TopGroup();
        if (top == nullptr) {
            return nullptr;
        }
        // The group also holds the shade behind the dialog, so each item is searched for the
        // component. A handle whose view is already gone yields null and is skipped.
        for (const UIItem& item : top->Items()) {
            if (Node* view = item.Instance.Get()) {
                if (auto* dialog = view->GetComponent<KeloAdDialog>()) {
                    return dialog;
                }
            }
        }
        return nullptr;
    }
    // Prefab names in the group's own order, or an empty list when no group is open.
    static std::vector<std::string> TopViews() {
        std::vector<std::string> views;
        if (UIGroup* top = ModMenu::Ins()->TopGroup()) {
            for (const UIItem& item : top->Items()) {
                views.push_back(item.Prefab);
            }
        }
        return views;
    }
    // Opens the dialog through the ads module and waits for its picture.
    KeloAdDialog* Show() {
        client->Ads->ShowKeloAd([this](bool granted) { heard.push_back(granted); });
        // The dialog can exist before its picture has loaded, so both are waited for. A test whose
        // picture never arrives has to open the dialog without this helper.
        RunUntil([] { return Dialog() != nullptr && Dialog()->img->GetTexture() != nullptr; });
        return Dialog();
    }
    static void Click(KeloAdDialog* dialog, const char* button) {
        dialog->GetNode()->Find(std::string("Panel/") + button)->GetComponent<Button>()->Click();
    }

    // The callback's answers in order. Empty means it was never called, which differs from
    // {false}, a refusal or a failed fetch.
    std::vector<bool> heard;
};

TEST_F(KeloAdDialogTest, TheDialogShowsTheAdsPictureQRCodeAndMarkOverAShade) {
    StartWithAd();
    KeloAdDialog* dialog = Show();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(TopViews(), (std::vector<std::string>{"UI/AlphaBGBlock", "UI/KeloAdDialog"}));
    std::shared_ptr<KeloAdInfo> info = client->Ads->GetKeloAdInfo();
    // Compares pointers: the dialog must hold the module's own info object, not an equal copy.
    EXPECT_EQ(dialog->info, info);
    EXPECT_EQ(dialog->img->GetTexture(), info->ADTexture);
    ASSERT_NE(dialog->QRCode->GetTexture(), nullptr);
    EXPECT_EQ(dialog->QRCode->GetTexture(), info->QRCodeTexture);
    EXPECT_TRUE(dialog->goInstall->ActiveSelf());
    EXPECT_FALSE(dialog->goView->ActiveSelf());
}

TEST_F(KeloAdDialogTest, AnAdToLookAtShowsTheViewMark) {
    // Has to be set before the start, which is when the first ad is fetched.
    server.Answer(AdServer::GET_AD, AdServer::AdAnswer(8, 2, LINK, server.PictureUrl("cat.png")));
    StartWithAd();
    KeloAdDialog* dialog = Show();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->goInstall->ActiveSelf());
    EXPECT_TRUE(dialog->goView->ActiveSelf());
}

TEST_F(KeloAdDialogTest, TheBackButtonAppearsAfterThreeSecondsAndClosesWithoutAReward) {
    StartWithAd();
    KeloAdDialog* dialog = Show();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->btnBack->GetNode()->ActiveSelf());
    // Stops 0.3 seconds short of the delay; the next 0.4 seconds end 0.1 past it. The margin
    // leaves room for time the dialog already spent open inside Show.
    runner.RunFor(KeloAdDialog::BACK_DELAY_SECONDS - 0.3);
    EXPECT_FALSE(dialog->btnBack->GetNode()->ActiveSelf());
    runner.RunFor(0.4);
    ASSERT_TRUE(dialog->btnBack->GetNode()->ActiveSelf());

    // Counted before the click, so that the fetch made on closing shows up as exactly one more.
    int fetches = server.Requests(AdServer::GET_AD);
    dialog->btnBack->Click();
    runner.Step();
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_TRUE(TopViews().empty());
    EXPECT_TRUE(heard.empty());
    // Closing fetches the next ad.
    RunUntil([&] { return server.Requests(AdServer::GET_AD) > fetches; });
    EXPECT_EQ(server.Requests(AdServer::GET_AD), fetches + 1);
}

TEST_F(KeloAdDialogTest, AGrantedRewardClosesTheDialogAndARefusedOneLeavesItOpen) {
    StartWithAd();
    KeloAdDialog* dialog = Show();
    ASSERT_NE(dialog, nullptr);
    server.Answer(AdServer::GET_REWARD, R"({"code":1,"data":{"reward":false}})");
    Click(dialog, "Reward");
    RunUntil([&] { return !heard.empty(); });
    EXPECT_EQ(heard, (std::vector<bool>{false}));
    // The same pointer as before: the refusal neither closed the dialog nor opened another.
    EXPECT_EQ(Dialog(), dialog);

    // An ad marked as rewarded sends no request on a click, so the mark is cleared to make the
    // second click reach the server.
    client->Ads->GetKeloAdInfo()->IsRewarded = false;
    server.Answer(AdServer::GET_REWARD, R"({"code":1,"data":{"reward":true}})");
    Click(dialog, "Reward");
    RunUntil([&] { return heard.size() == 2; });
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    runner.Step();
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_TRUE(client->Ads->GetKeloAdInfo()->IsRewarded);
}

TEST_F(KeloAdDialogTest, AClaimedAdOnlySaysSo) {
    StartWithAd();
    KeloAdDialog* dialog = Show();
    ASSERT_NE(dialog, nullptr);
    client->Ads->GetKeloAdInfo()->IsRewarded = true;
    Click(dialog, "Reward");
    // Nothing is expected to arrive, so there is no event to wait for; the frames give a wrong
    // request or callback time to appear.
    runner.Run(30);
    EXPECT_EQ(Tip(), "奖励已经领取过啦");
    EXPECT_EQ(server.Requests(AdServer::GET_REWARD), 0);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(Dialog(), dialog);
}

TEST_F(KeloAdDialogTest, ARewardedAdIsReplacedByAFreshOneBeforeTheDialogOpens) {
    StartWithAd();
    client->Ads->GetKeloAdInfo()->IsRewarded = true;
    // The start already used the default ad, whose ID is 7, so ID 9 in the dialog proves a second
    // fetch.
    server.Answer(AdServer::GET_AD, AdServer::AdAnswer(9, 1, LINK, server.PictureUrl("cat.png")));
    KeloAdDialog* dialog = Show();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->info->ID, 9);
    EXPECT_EQ(dialog->info, client->Ads->GetKeloAdInfo());
}

TEST_F(KeloAdDialogTest, AFailedFetchForTheDialogShowsWhyAndHearsNoReward) {
    StartWithAd();
    client->Ads->GetKeloAdInfo()->IsRewarded = true;
    server.Answer(AdServer::GET_AD, R"({"code":0,"msg":"暂无广告"})");
    client->Ads->ShowKeloAd([this](bool granted) { heard.push_back(granted); });
    RunUntil([&] { return !heard.empty(); });
    EXPECT_EQ(heard, (std::vector<bool>{false}));
    EXPECT_EQ(Tip(), "暂无广告");
    EXPECT_EQ(Dialog(), nullptr);
    // The failed fetch leaves the earlier ad in place instead of clearing it.
    EXPECT_EQ(client->Ads->GetKeloAdInfo()->ID, 7);
}

TEST_F(KeloAdDialogTest, WithoutAPictureTheDialogStillWorks) {
    server.Answer(AdServer::GET_AD, AdServer::AdAnswer(7, 1, LINK, server.PictureUrl("none.png")));
    StartWithAd();
    client->Ads->ShowKeloAd([this](bool granted) { heard.push_back(granted); });
    // Show would wait for a texture that never comes, so a fixed run is used here.
    runner.Run(60);
    KeloAdDialog* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->img->GetTexture(), nullptr);
    EXPECT_EQ(dialog->QRCode->GetTexture(), nullptr);
    server.Answer(AdServer::GET_REWARD, R"({"code":1,"data":{"reward":true}})");
    Click(dialog, "Reward");
    RunUntil([&] { return !heard.empty(); });
    EXPECT_EQ(heard, (std::vector<bool>{true}));
}

TEST_F(KeloAdDialogTest, OutsideTvModeOrWithoutAnAdNothingOpens) {
    client->Config.TVMode = false;
    Start();
    client->Ads->ShowKeloAd([this](bool granted) { heard.push_back(granted); });
    // Opens the dialog directly as well, since the ads module's check alone would not cover this
    // path.
    KeloAdDialog::Open([this](bool granted) { heard.push_back(granted); });
    runner.Run(30);
    EXPECT_EQ(ModMenu::Ins()->TopGroup(), nullptr);
    // Not even a false is heard here, unlike after a failed fetch.
    EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace tabby
