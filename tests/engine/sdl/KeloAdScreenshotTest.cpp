/*
 * Draws the ad dialog from its showcase scene and checks it in two ways. One test waits for the
 * back button, saves a screenshot and has the QR code in it read back; the other measures the
 * texts against their boxes. Both run frames first and then reach the dialog through DialogView.
 */
#include <filesystem>
#include <string>

#include "RunCommand.h"
#include "SdlFixture.h"
#include "TextFits.h"
#include "engine/base/Paths.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"
#include "engine/sdl/SdlFonts.h"
#include "engine/ui/Text.h"
#include "ui/dialogs/KeloAdDialog.h"
#include "ui/scenes/DialogShowcase.h"
#include "ui/scenes/KeloAdShowcase.h"
#include "ui/views/ModMenu.h"

namespace tabby {
namespace {

// The house-ad dialog drawn as a player sees it.
class KeloAdScreenshotTest : public SdlFixture {
protected:
    KeloAdScreenshotTest() : SdlFixture(1080, 1920) {
        RegisterDialogShowcase();
        Scenes::Load("UI/KeloAdDialog");
    }

    // Null when no such dialog lies under the menu's node, so callers assert before using it.
    static Node* DialogView() {
        KeloAdDialog* dialog = ModMenu::Ins()->GetNode()->GetComponentInChildren<KeloAdDialog>();
        return dialog != nullptr ? dialog->GetNode() : nullptr;
    }
};

TEST_F(KeloAdScreenshotTest, TheQRCodeOnScreenScansToTheAdsLinkOnceTheBackButtonShows) {
    // Long frames: drawing in software is slow, and the back button waits on
    // unscaled time.
    HeadlessRunner slow(engine, 0.1f);
    slow.RunFor(KeloAdDialog::BACK_DELAY_SECONDS + 0.5);
    Node* view = DialogView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->Find("Panel/Back")->ActiveInHierarchy());
    std::filesystem::path file = Paths::DataDir() / "kelo-ad-dialog.png";
    offscreen->SavePng(file);
    auto [status, output] = ScanQRCodes(file.string());
    EXPECT_EQ(status, 0) << output;
    // The match is exact, closing newline included, so further output from the scan would fail it
    // too.
    EXPECT_EQ(output, std::string(KELO_AD_SHOWCASE_LINK) + "\n");
}

TEST_F(KeloAdScreenshotTest, TheDialogsTextsFitTheirBoxesAlsoWhenTranslationsRunLonger) {
    runner.Run(3);
    Node* view = DialogView();
    ASSERT_NE(view, nullptr);
    SdlFonts fonts;
    for (Text* text : view->GetComponentsInChildren<Text>(true)) {
        std::string english = text->Content();
        // An empty text would fit without proving anything.
        ASSERT_FALSE(english.empty()) << text->GetNode()->Name();
        // 40% more text, as translations often need.
        std::string longer = english + " " + english.substr(0, english.size() * 4 / 10);
        // A text of 10 bytes is tried as it is and at 15: itself, a space and its first 4 bytes.
        // The division rounds down, so a text of 2 bytes gains only the space.
        for (const std::string& content : {english, longer}) {
            ExpectFits(fonts, *text, content, text->GetNode()->Name());
        }
    }
}

}  // namespace
}  // namespace tabby
