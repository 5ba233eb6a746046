/*
 * Builds what follows a lost board: the end-of-round screen, the reward popup and the offer to go
 * on. Each builder makes its nodes while the root is inactive, fills the fields of the view
 * component and returns that component still hidden, for the caller to show. Callers pass the
 * round's actions in as functions; an empty one for home, continue or giving up is left unwired.
 * The reward popup reports back to the end board when it has closed, which lets the board carry
 * on.
 */
#include "ui/scenes/EndScreen.h"

#include <string>
#include <utility>

#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Popup.h"
#include "engine/ui/Text.h"
#include "localization/LocalizedUtil.h"
#include "ui/dialogs/ReliveDialog.h"
#include "ui/dialogs/RewardDialog.h"
#include "ui/scenes/DialogParts.h"
#include "ui/views/DialogKeys.h"
#include "ui/views/EndBoard.h"
#include "ui/widgets/ExpProgress.h"
#include "ui/widgets/NodeBuilders.h"
#include "ui/widgets/Palette.h"

namespace tabby {

namespace {

std::string L(const char* key) {
    return LocalizedUtil::ToLocalized(key);
}

// The badge and the track meet without a gap: the badge spans -400 to -280, and the track, 680
// wide around 60, spans -280 to 400. Both lie within the bar's 820. Changing one width means
// moving the other centre.
ExpProgress* BuildExpBar(Node* parent, Vec2 centre) {
    Node* bar = AddCentred(parent, "ExpProgress", centre, {820, 120});
    Node* track = AddCentred(bar, "Track", {60, 0}, {680, 60});
    AddDecor(track, "Sprites/bar_track", Image::Type::Sliced);
    Node* fill = AddStretched(track, "Fill");
    fill->SetSizeDelta({-16, -16});
    auto* exp = bar->AddComponent<ExpProgress>();
    exp->progress = AddDecor(fill, "Sprites/bar_fill", Image::Type::Filled);
    Node* badge = AddCentred(bar, "Level", {-340, 0}, {120, 120});
    AddDecor(badge, "Sprites/panel", Image::Type::Sliced, Palette::PANEL);
    exp->leftText = AddLabel(badge, "1", 56, Palette::INK);
    // Comes after the bar picture and the level text are assigned, so that clearing works on the
    // finished parts.
    exp->ClearProgress();
    return exp;
}

// A showcase leaves the actions out.
void OnButton(Node* button, std::function<void()> action) {
    // Calling an empty std::function throws, so an empty action is never added as a handler.
    if (action) {
        button->GetComponent<Button>()->OnClick().Add(std::move(action));
    }
}

}  // namespace

EndBoard* BuildEndScreen(Node* parent, std::function<void()> onContinue,
                         std::function<void()> onHome) {
    Node* screen = AddStretched(parent, "EndBoard");
    // Inactive before the component is added, so that it wakes up only when shown, with the fields
    // below already set.
    screen->SetActive(false);
    AddPicture(screen, "", Image::Type::Simple, Palette::BACKGROUND);
    auto* board = screen->AddComponent<EndBoard>();
    // The plate spans 500 to 910 in height and carries both titles: the score, 220 high around
    // 620, reaches from 510 to 730, and the best score, 90 high around 800, from 755 to 845.
    AddTitlePlate(screen, {0, 705}, {1040, 410});
    board->bestScoreText = AddTitle(screen, "Best", {0, 800}, {800, 90}, "", 56);
    board->scoreText = AddTitle(screen, "Score", {0, 620}, {900, 220}, "", 170);
    board->newRecord = AddCentred(screen, "NewRecord", {360, 700}, {200, 200});
    AddDecor(board->newRecord, "Sprites/record");
    AddTitle(board->newRecord, "Label", {0, -130}, {340, 100}, L("new_record"), 36);

    Node* panel = AddCentred(screen, "Panel", {0, 60}, {DIALOG_WIDTH + 80, 620});
    AddDecor(panel, "Sprites/panel", Image::Type::Sliced, Palette::PANEL);
    board->tip = AddInk(panel, "Remark", {0, 180}, {820, 200}, "", 54);
    // While it runs, the bar stands in the middle of the panel.
    board->expProgress = BuildExpBar(panel, {0, -150});

    Node* share = DialogButton(screen, "Share", {-220, -560}, L("share_game"), ButtonColour::Olive,
                               {360, 130});
    OnClick(share, board, &EndBoard::OnShareClick);
    OnButton(DialogButton(screen, "Continue", {220, -560}, L("play_again"), ButtonColour::Orange,
                          {360, 130}),
             std::move(onContinue));
    Node* home =
        DialogButton(screen, "Home", {0, -720}, L("home"), ButtonColour::Olive, {360, 130});
    OnButton(home, std::move(onHome));

    // The back key goes home, once the board has shown the round.
    Weak<Button> homeButton(home->GetComponent<Button>());
    Weak<EndBoard> weakBoard(board);
    screen->AddComponent<DialogKeys>()->onBack = [homeButton, weakBoard] {
        EndBoard* end = weakBoard.Get();
        Button* button = homeButton.Get();
        // The mask is read when the key is pressed, not when this handler is made, as it is only
        // created further down. The key does not pass through the mask as a tap would, so the
        // handler has to check it itself to wait for the bar.
        if (end != nullptr && button != nullptr && !end->mask->ActiveSelf()) {
            button->Click();
        }
    };

    // While the bar runs, taps on the board's buttons wait.
    board->mask = AddStretched(screen, "Mask");
    AddPicture(board->mask, "", Image::Type::Simple, Color::Hex(0x000000, 0));
    board->mask->SetActive(false);
    return board;
}

RewardDialog* BuildRewardPopup(Node* canvas, EndBoard* endBoard) {
    Node* panel = AddPopupPanel(canvas, "Reward", "RewardDialog", {DIALOG_WIDTH, 840});
    auto* dialog = panel->AddComponent<RewardDialog>();
    SetToolSprites(dialog);
    dialog->gem = "Sprites/gem";
    dialog->levelText = AddInk(panel, "Level", {0, 310}, {640, 100}, "", 60);
    for (Vec2 at : {Vec2{-150, 200}, Vec2{160, 150}, Vec2{-120, 60}}) {
        AddDecor(AddCentred(panel, "Sparkle", at, {60, 60}), "Sprites/sparkle");
    }
    dialog->toolImage = AddDecor(AddCentred(panel, "Reward", {0, 130}, {0, 0}), "");
    dialog->explainText1 = AddInk(panel, "Got", {0, -40}, {760, 130}, "", 50);
    dialog->explainText2 = AddInk(panel, "Use", {0, -175}, {760, 130}, "", 40);
    // Both buttons only hide the popup, and the back key presses the first of them. What comes
    // next hangs on the popup being hidden, so all three ways lead to the same step.
    HideOnClick(AddCloseButton(panel), panel);
    HideOnClick(
        DialogButton(panel, "Continue", {0, -320}, L("_continue"), ButtonColour::Orange, {420, 120})
            ->GetComponent<Button>(),
        panel);
    // A null board, as the reward showcase passes, makes an empty reference: closing then just
    // hides the popup.
    Weak<EndBoard> board(endBoard);
    panel->GetComponent<Popup>()->OnHidden().Add([board] {
        if (EndBoard* end = board.Get()) {
            end->OnRewardClose();
        }
    });
    return dialog;
}

ReliveDialog* BuildReliveDialog(Node* canvas, std::function<void()> relive,
                                std::function<void()> giveUp) {
    Node* panel = AddPopupPanel(canvas, "Relive", "ReliveDialog", {DIALOG_WIDTH, 900});
    auto* dialog = panel->AddComponent<ReliveDialog>();
    dialog->heart = "Sprites/heart";
    dialog->play = "Sprites/play";
    dialog->gem = "Sprites/gem";
    SetToolSprites(dialog);
    dialog->relive = std::move(relive);
    AddInk(panel, "Title", {0, 340}, {620, 110}, L("relive"), 60);
    dialog->closeButton = AddCloseButton(panel);
    // Two handlers share this button: one hides the popup, the other runs `giveUp`. The latter is
    // wired nowhere else, so giving up has to go through this button's click; hiding the popup
    // directly would not run it.
    HideOnClick(dialog->closeButton, panel);
    OnButton(dialog->closeButton->GetNode(), std::move(giveUp));

    Node* clock = AddCentred(panel, "Timer", {0, 170}, {180, 180});
    AddDecor(clock, "Sprites/button", Image::Type::Sliced);
    dialog->timerText = AddLabel(clock, "10", 96, Palette::INK);
    dialog->icon1 = AddDecor(AddCentred(panel, "Offer", {-150, -40}, {0, 0}), "");
    AddInk(panel, "And", {0, -40}, {80, 100}, "+", 80);
    dialog->icon2 = AddDecor(AddCentred(panel, "Price", {150, -40}, {0, 0}), "");
    dialog->costText = AddInk(panel, "Cost", {150, -140}, {240, 80}, "", 56);
    Node* next = DialogButton(panel, "Continue", {0, -310}, "", ButtonColour::Orange, {560, 130});
    // The button is built with its own label, which the dialog then rewrites for each offer. The
    // panel is still inactive here, hence the `true`.
    dialog->continueText = next->GetComponentInChildren<Text>(true);
    OnClick(next, dialog, &ReliveDialog::OnContinueClick);
    Weak<ReliveDialog> weak(dialog);
    // Passes the popup's show event on to the dialog, so each showing runs its OnShow.
    panel->GetComponent<Popup>()->OnShow().Add([weak] {
        if (ReliveDialog* d = weak.Get()) {
            d->OnShow();
        }
    });
    // Fills in the first offer, and so must follow the icons, the cost and the continue text. A
    // caller may set another count later, as the gem showcase does with 1.
    dialog->SetReliveTimes(0);
    return dialog;
}

}  // namespace tabby
