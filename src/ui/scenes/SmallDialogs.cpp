/*
 * Builds the node trees of the small dialogs and wires them up: a panel gets its dialog component,
 * the component gets the nodes and texts it works with, and clicks are tied to its methods. The
 * popup builders return that component, so that the caller can reach the dialog. The settings come
 * in two forms, a popup and a view template, which share BuildSettingContent and differ in how the
 * close button leaves. RegisterDialogTemplates has to run before its two names are asked for.
 */
#include "ui/scenes/SmallDialogs.h"

#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Popup.h"
#include "engine/ui/Text.h"
#include "localization/LocalizedUtil.h"
#include "ui/audio/Voice.h"
#include "ui/dialogs/CommentDialog.h"
#include "ui/dialogs/ConfirmDialog.h"
#include "ui/dialogs/LockDialog.h"
#include "ui/dialogs/RateComponent.h"
#include "ui/dialogs/SettingDialog.h"
#include "ui/dialogs/TutorialDialog.h"
#include "ui/scenes/DialogParts.h"
#include "ui/views/DialogKeys.h"
#include "ui/views/MenuBackBtn.h"
#include "ui/views/TweenOnUIShow.h"
#include "ui/widgets/CommonTip.h"
#include "ui/widgets/GToggle.h"
#include "ui/widgets/MotionSwitch.h"
#include "ui/widgets/NodeBuilders.h"
#include "ui/widgets/Palette.h"
#include "ui/widgets/Star.h"

namespace tabby {

namespace {

constexpr float PANEL_WIDTH = DIALOG_WIDTH;
constexpr int STAR_COUNT = 5;

// How the close button of the settings leaves. A popup hides its own panel; in the view stack that
// would leave the view's shade standing, so MenuBackBtn takes the click there.
enum class CloseBy { Popup, ViewStack };

std::string L(const char* key) {
    return LocalizedUtil::ToLocalized(key);
}

Star* AddStar(Node* row, int index) {
    // Centres the row on x = 0 at a pitch of 140: index 0 gives (0 - 2) * 140 = -280, index 2
    // gives 0 and index 4 gives 280. With stars 120 wide the row spans -340 to 340, just within
    // its 700.
    float x = (static_cast<float>(index) - (STAR_COUNT - 1) / 2.0f) * 140;
    Node* node = AddCentred(row, "Star" + std::to_string(index + 1), {x, 0}, {120, 120});
    auto* star = node->AddComponent<Star>();
    star->OnImg = AddCentred(node, "On", {0, 0}, {120, 120});
    AddPicture(star->OnImg, "Sprites/star_on");
    star->OffImg = AddCentred(node, "Off", {0, 0}, {120, 120});
    AddPicture(star->OffImg, "Sprites/star_off");
    return star;
}

// The label spans -330 to 110 and the switch 170 to 330, so both end flush with the row's 660 and
// a gap of 60 stays between them. The caller ties the returned toggle to whatever it switches.
GToggle* AddSwitchRow(Node* panel, const char* name, float y, const std::string& label) {
    Node* row = AddCentred(panel, name, {0, y}, {660, 110});
    AddLabel(AddCentred(row, "Label", {-110, 0}, {440, 100}), label, 52, Palette::INK,
             TextAnchor::MiddleLeft);
    Node* node = AddCentred(row, "Switch", {250, 0}, {160, 80});
    auto* toggle = node->AddComponent<GToggle>();
    toggle->OnImg = AddCentred(node, "On", {0, 0}, {160, 80});
    AddPicture(toggle->OnImg, "Sprites/toggle_on");
    toggle->OffImg = AddCentred(node, "Off", {0, 0}, {160, 80});
    AddPicture(toggle->OffImg, "Sprites/toggle_off");
    return toggle;
}

// Fills the panel for both forms of the settings. The dialog component must exist already, as its
// methods are bound to the buttons and its fields are set here. Positions count from the panel's
// centre and fit SETTING_SIZE: with a height of 1120 the edges lie at 560 and -560, and the
// version's box ends at -555.
void BuildSettingContent(Node* panel, SettingDialog* dialog, CloseBy closeBy) {
    AddInk(panel, "Title", {0, 470}, {600, 100}, L("setting"), 64);
    Button* close = AddCloseButton(panel);
    if (closeBy == CloseBy::ViewStack) {
        close->GetNode()->AddComponent<MenuBackBtn>();
    } else {
        HideOnClick(close, panel);
    }
    // One Voice serves both sound switches, while the motion switch below has a component of its
    // own.
    auto* voice = panel->AddComponent<Voice>();
    voice->music = AddSwitchRow(panel, "Music", 370, L("music"));
    voice->sfx = AddSwitchRow(panel, "Sound", 250, L("sound"));
    panel->AddComponent<MotionSwitch>()->toggle =
        AddSwitchRow(panel, "ReducedMotion", 130, L("reduced_motion"));
    // Its name runs longer than the sound switches' in most languages.
    panel->Find("ReducedMotion/Label")->GetComponent<Text>()->SetFontSize(44);
    // These buttons stand 130 apart and are 120 high, which leaves 10 between them; a higher
    // button needs a wider pitch as well.
    constexpr Vec2 WIDE{560, 120};
    OnClick(DialogButton(panel, "Rate", {0, -20}, L("rate"), ButtonColour::Orange, WIDE), dialog,
            &SettingDialog::OnCommentClick);
    OnClick(DialogButton(panel, "Tutorial", {0, -150}, L("tutorial"), ButtonColour::Orange, WIDE),
            dialog, &SettingDialog::OnTutorialClick);
    dialog->goFeedback =
        DialogButton(panel, "Feedback", {0, -280}, L("feedback"), ButtonColour::Olive, WIDE);
    OnClick(dialog->goFeedback, dialog, &SettingDialog::OnFeedbackShow);
    // Wide enough for the longer words other languages have for these, in a
    // smaller type than the main buttons', so that they leave room at both ends.
    constexpr Vec2 SMALL{380, 100};
    constexpr int SMALL_FONT = 40;
    // Centred at -200 and 200 with a width of 380, the pair leaves 20 between them and reaches 390
    // to either side.
    Node* terms =
        DialogButton(panel, "Terms", {-200, -405}, L("terms"), ButtonColour::Olive, SMALL);
    Node* privacy =
        DialogButton(panel, "Privacy", {200, -405}, L("privacy"), ButtonColour::Olive, SMALL);
    for (Node* link : {terms, privacy}) {
        link->Find("Label")->GetComponent<Text>()->SetFontSize(SMALL_FONT);
    }
    OnClick(terms, dialog, &SettingDialog::DoTerms);
    OnClick(privacy, dialog, &SettingDialog::DoPrivacy);
    dialog->txtVersion = AddInk(panel, "Version", {0, -505}, {760, 100}, "", 34);

    // The feedback page is a child of the settings panel with the panel's full size, so it covers
    // the settings rather than standing beside them. It is added after the other content and has
    // its own close button, which calls OnFeedbackClose and does not close the settings.
    Node* feedback = AddCentred(panel, "FeedbackDialog", {0, 0}, panel->Size());
    AddPicture(feedback, "Sprites/panel", Image::Type::Sliced, Palette::PANEL);
    AddInk(feedback, "Title", {0, 470}, {600, 100}, L("feedback"), 64);
    AddInk(feedback, "Text", {0, 160}, {740, 300}, L("feedback_desc"), 46);
    OnClick(
        DialogButton(feedback, "Send", {0, -120}, L("send_feedback"), ButtonColour::Orange, WIDE),
        dialog, &SettingDialog::DoFeedback);
    OnClick(AddCloseButton(feedback)->GetNode(), dialog, &SettingDialog::OnFeedbackClose);
    dialog->goFeedbackDialog = feedback;
}

// Shared by the popup and the view, since BuildSettingContent places its parts for this one size.
constexpr Vec2 SETTING_SIZE{PANEL_WIDTH, 1120};

}  // namespace

CommentDialog* BuildCommentPopup(Node* canvas) {
    Node* panel = AddPopupPanel(canvas, "Comment", "CommentDialog", {PANEL_WIDTH, 660});
    AddInk(panel, "Title", {0, 220}, {600, 100}, L("rate_title"), 60);
    AddInk(panel, "Text", {0, 120}, {720, 80}, L("rate_desc"), 42);
    Node* row = AddCentred(panel, "Stars", {0, -10}, {700, 140});
    auto* rate = row->AddComponent<RateComponent>();
    // Pushed from left to right, so stars[0] is the leftmost star, "Star1"; the order in the
    // vector is the order on the screen.
    for (int i = 0; i < STAR_COUNT; ++i) {
        rate->stars.push_back(AddStar(row, i));
    }
    OnClick(DialogButton(panel, "RateUs", {0, -210}, L("rate_us")), rate,
            &RateComponent::OnRateUsClick);
    auto* dialog = panel->AddComponent<CommentDialog>();
    dialog->rateComponent = rate;
    // Closing goes through the dialog's own method, not through HideOnClick as in the lock popup.
    OnClick(AddCloseButton(panel)->GetNode(), dialog, &CommentDialog::OnCloseClick);
    return dialog;
}

LockDialog* BuildLockPopup(Node* canvas) {
    Node* panel = AddPopupPanel(canvas, "Lock", "LockDialog", {PANEL_WIDTH, 760});
    auto* dialog = panel->AddComponent<LockDialog>();
    SetToolSprites(dialog);
    // Starts without a picture or a size of its own.
    dialog->icon = AddDecor(AddCentred(panel, "Icon", {0, 200}, {0, 0}), "");
    // Two lines high: the offer runs longer than one in most languages.
    dialog->text1 = AddInk(panel, "Offer", {0, 40}, {760, 140}, "", 54);
    // The offer's box ends at 40 - 70 = -30, exactly where this one begins (-100 + 70), so neither
    // can grow without moving the other.
    dialog->text2 = AddInk(panel, "Description", {0, -100}, {740, 140}, "", 40);
    OnClick(DialogButton(panel, "Use", {0, -260}, L("use")), dialog, &LockDialog::OnRightUseClick);
    HideOnClick(AddCloseButton(panel), panel);
    // Comes last, when the sprites, the icon and both texts are in place, so that the dialog
    // starts with a tool chosen.
    dialog->Set(ToolType::Tool1);
    return dialog;
}

TutorialDialog* BuildTutorialPopup(Node* canvas) {
    Node* panel = AddPopupPanel(canvas, "Tutorial", "TutorialDialog", {PANEL_WIDTH, 640});
    AddInk(panel, "Title", {0, 200}, {600, 100}, L("tutorial_title"), 64);
    AddInk(panel, "Text", {0, 20}, {740, 220}, L("tutorial_desc"), 42);
    auto* dialog = panel->AddComponent<TutorialDialog>();
    Node* next = DialogButton(panel, "Continue", {0, -210}, L("_continue"));
    OnClick(next, dialog, &TutorialDialog::OnContinueClick);
    // There is no close button: the back key presses Continue, so both ways out run through
    // OnContinueClick.
    BackPresses(panel, next->GetComponent<Button>());
    return dialog;
}

// A general yes-or-no question: title, body and the yes label are built empty and handed to the
// dialog, as they depend on what is asked. The no label is fixed.
ConfirmDialog* BuildConfirmPopup(Node* canvas) {
    Node* panel = AddPopupPanel(canvas, ConfirmDialog::POPUP, "ConfirmDialog", {PANEL_WIDTH, 640});
    auto* dialog = panel->AddComponent<ConfirmDialog>();
    dialog->title = AddInk(panel, "Title", {0, 190}, {760, 140}, "", 54);
    dialog->body = AddInk(panel, "Body", {0, 10}, {740, 170}, "", 42);
    Node* yes = DialogButton(panel, "Yes", {-200, -200}, "", ButtonColour::Orange, {380, 130});
    dialog->yesText = yes->GetComponentInChildren<Text>(true);
    OnClick(yes, dialog, &ConfirmDialog::OnYesClick);
    Node* no =
        DialogButton(panel, "No", {200, -200}, L("keep_playing"), ButtonColour::Olive, {380, 130});
    OnClick(no, dialog, &ConfirmDialog::OnNoClick);
    auto* keys = panel->AddComponent<DialogKeys>();
    // The key handlers hold the dialog weakly and do nothing once it is gone. Back answers no and
    // Enter answers yes, through the same methods as the buttons.
    Weak<ConfirmDialog> weak(dialog);
    keys->onBack = [weak] {
        if (ConfirmDialog* d = weak.Get()) {
            d->OnNoClick();
        }
    };
    keys->onEnter = [weak] {
        if (ConfirmDialog* d = weak.Get()) {
            d->OnYesClick();
        }
    };
    return dialog;
}

SettingDialog* BuildSettingPopup(Node* canvas) {
    Node* panel = AddPopupPanel(canvas, "Setting", "SettingDialog", SETTING_SIZE);
    auto* dialog = panel->AddComponent<SettingDialog>();
    BuildSettingContent(panel, dialog, CloseBy::Popup);
    return dialog;
}

void RegisterDialogTemplates() {
    Templates::Register("UI/SettingDialog", [](Node* parent) {
        Node* view = AddStretched(parent, "SettingView");
        view->SetActive(false);
        // The shade under the dialog takes the taps aimed at what lies beneath.
        AddPicture(view, "", Image::Type::Simple, Color::Hex(0x000000, 0.6f));
        view->AddComponent<CanvasGroup>();
        view->AddComponent<TweenOnUIShow>();
        Node* panel = AddPanel(view, "SettingDialog", SETTING_SIZE);
        // Only the view is hidden; the panel within must be active itself, or showing the view
        // would bring up the shade alone.
        panel->SetActive(true);
        BuildSettingContent(panel, panel->AddComponent<SettingDialog>(), CloseBy::ViewStack);
        return view;
    });
    Templates::Register("UI/CommonTip", [](Node* parent) {
        // Low on the screen: under every dialog's buttons and, in the round, between
        // the preview under the board and the tools, so that it covers no title,
        // no button and no part of the board.
        Node* tip = AddCentred(parent, "CommonTip", {0, -722}, {900, 100});
        tip->SetActive(false);
        AddDecor(tip, "Sprites/tip", Image::Type::Sliced);
        auto* common = tip->AddComponent<CommonTip>();
        common->canvasGroup = tip->AddComponent<CanvasGroup>();
        // The tip lets taps through to whatever lies under it.
        common->canvasGroup->SetBlocksRaycasts(false);
        Node* text = AddStretched(tip, "Content");
        // Relative to the stretched parent: 900 x 100 less 60 and 8 leaves the text 840 x 92.
        text->SetSizeDelta({-60, -8});
        common->Content = AddLabel(text, "", 38, Palette::PANEL);
        return tip;
    });
}

}  // namespace tabby
