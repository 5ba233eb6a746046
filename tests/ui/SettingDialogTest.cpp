/*
 * Tests the settings dialog: which entries it shows, the version text, and where its buttons lead.
 * The dialog reaches the outside through replaceable functions for client settings, web pages and
 * the tutorial, and the tests put their own in place. Open installs the settings and shows the
 * popup; after that the tests call the button handlers directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AudioFixture.h"
#include "engine/ui/Popup.h"
#include "engine/ui/Text.h"
#include "localization/EnglishTexts.h"
#include "ui/dialogs/SettingDialog.h"
#include "ui/scenes/SmallDialogs.h"
#include "ui/widgets/NodeBuilders.h"

namespace tabby::test {
namespace {

class SettingDialogTest : public AudioFixture {
protected:
    SettingDialogTest() {
        // The texts are loaded before the popups are built and unloaded again in the destructor,
        // because they are shared beyond this fixture.
        LoadEnglishTexts();
        dialog = BuildSettingPopup(canvas);
        // The rating entry opens this second popup by name, so it has to exist as well.
        BuildCommentPopup(canvas);
    }
    ~SettingDialogTest() override { UnloadTexts(); }

    // Shows the dialog with these client settings.
    void Open(SettingDialog::ClientSettings settings) {
        // The settings are captured by value, since the dialog keeps the function after Open has
        // returned. It is set before the popup is shown, so that this showing uses it.
        dialog->readClientSettings = [settings] { return settings; };
        Popup::Show("Setting");
        runner.RunFor(0.5);
    }

    SettingDialog* dialog = nullptr;
};

TEST_F(SettingDialogTest, TheFeedbackEntryShowsOnlyWhereFeedbackIsSupported) {
    // Going back to false checks that an entry shown once is hidden again. Each pass also opens
    // the feedback dialog, so the next pass finds out whether reopening the settings has closed
    // it.
    for (bool supported : {false, true, false}) {
        Open({.SupportFeedback = supported, .Version = "1.0"});
        EXPECT_EQ(dialog->goFeedback->ActiveSelf(), supported);
        EXPECT_FALSE(dialog->goFeedbackDialog->ActiveSelf());
        dialog->OnFeedbackShow();
        EXPECT_TRUE(dialog->goFeedbackDialog->ActiveSelf());
        Popup::Hide("Setting");
        runner.RunFor(0.5);
    }
}

TEST_F(SettingDialogTest, TheVersionLineEndsTheNoticeInTheGivenYear) {
    std::string line = SettingDialog::VersionLine("2.3.4", 2031);
    // With 0 as its start position, rfind can match only at the beginning, so this tests a prefix.
    EXPECT_EQ(line.rfind("v2.3.4\n<size=25>", 0), 0u) << line;
    EXPECT_NE(line.find("2031"), std::string::npos) << line;
    Open({.Version = "2.3.4"});
    // Only the version part is compared here, because the dialog picks the year itself.
    EXPECT_EQ(dialog->txtVersion->Content().rfind("v2.3.4\n", 0), 0u);
}

TEST_F(SettingDialogTest, PagesOpenInTheWebView) {
    std::vector<std::string> opened;
    // Addresses are recorded instead of opened, and in call order, so the comparison below also
    // ties each button to its page.
    dialog->openNativeView = [&opened](const std::string& url) { opened.push_back(url); };
    Open({.SupportFeedback = true,
          .FeedbackURL = "https://feedback.example/form",
          .PublisherHost = "https://pages.example"});
    // The feedback address is used as it stands, while the terms and privacy pages are paths added
    // to PublisherHost.
    dialog->DoFeedback();
    dialog->DoTerms();
    dialog->DoPrivacy();
    EXPECT_EQ(opened,
              (std::vector<std::string>{"https://feedback.example/form",
                                        "https://pages.example/ucenter/user/license.html",
                                        "https://pages.example/ucenter/user/privacy.html"}));
}

TEST_F(SettingDialogTest, RatingClosesTheSettingsAndOpensTheRatingDialog) {
    Open({});
    dialog->OnCommentClick();
    // No time passes after the click: one popup is hidden and the other shown within the handler.
    EXPECT_FALSE(Popup::Find("Setting")->IsShown());
    EXPECT_TRUE(Popup::Find("Comment")->IsShown());
}

TEST_F(SettingDialogTest, TheTutorialEntryClosesTheSettingsAndStartsTheTutorial) {
    int started = 0;
    dialog->startTutorial = [&started] { ++started; };
    Open({});
    dialog->OnTutorialClick();
    EXPECT_FALSE(Popup::Find("Setting")->IsShown());
    EXPECT_EQ(started, 1);
}

}  // namespace
}  // namespace tabby::test
