/*
 * Builds the house-ad dialog's nodes in code and registers the two builders under the template
 * names that KeloAdDialog gives. MakeDialog hands the dialog its picture, QR code, captions and
 * back button through its fields, and ties the reward button to it. Registration has to come
 * before the dialog is first opened, as OpenKeloAdShowcase does it.
 */
#include "ui/scenes/KeloAdTemplates.h"

#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "localization/LocalizedUtil.h"
#include "ui/dialogs/KeloAdDialog.h"
#include "ui/views/MenuBackBtn.h"
#include "ui/views/TweenOnUIShow.h"
#include "ui/widgets/NodeBuilders.h"
#include "ui/widgets/Palette.h"

namespace tabby {

namespace {

constexpr Vec2 PANEL_SIZE{900, 1460};

// With raycasts off, a press on the image goes to whatever lies behind it.
RawImage* AddRawImage(Node* parent, const char* name, Vec2 centre, Vec2 size) {
    auto* image = AddCentred(parent, name, centre, size)->AddComponent<RawImage>();
    image->SetRaycastTarget(false);
    return image;
}

// What the QR code's link leads to, beside the code.
Node* AddMark(Node* panel, const char* name, const char* key) {
    // Both captions take this same place, x 0 to 410 beside the code's -405 to -25, so they would
    // overlap if shown together.
    Node* mark = AddCentred(panel, name, {205, -200}, {410, 380});
    AddLabel(mark, LocalizedUtil::ToLocalized(key), 46, Palette::INK, TextAnchor::MiddleLeft);
    return mark;
}

Node* MakeShade(Node* parent) {
    Node* shade = AddStretched(parent, "AlphaBGBlock");
    // Takes the taps aimed at what lies beneath the dialog.
    AddPicture(shade, "", Image::Type::Simple, Color::Hex(0x000000, 0.6f));
    return shade;
}

Node* MakeDialog(Node* parent) {
    Node* view = AddStretched(parent, "KeloAdDialog");
    // The view is built and returned inactive; showing it is left to whoever asked for it.
    view->SetActive(false);
    view->AddComponent<CanvasGroup>();
    view->AddComponent<TweenOnUIShow>();
    Node* panel = AddCentred(view, "Panel", {0, 0}, PANEL_SIZE);
    AddPicture(panel, "Sprites/panel", Image::Type::Sliced, Palette::PANEL);
    auto* dialog = view->AddComponent<KeloAdDialog>();

    // The picture's frame leaves the top corner to the back button.
    AddDecor(AddCentred(panel, "Frame", {0, 330}, {820, 580}), "Sprites/panel", Image::Type::Sliced,
             Palette::BOARD);
    dialog->img = AddRawImage(panel, "Picture", {0, 330}, {780, 540});
    dialog->QRCode = AddRawImage(panel, "QRCode", {-215, -200}, {380, 380});
    dialog->goInstall = AddMark(panel, "Install", "KeloAdDialog_Install_Text");
    dialog->goView = AddMark(panel, "View", "KeloAdDialog_View_Text");

    Node* reward = DialogButton(panel, "Reward", {0, -560},
                                LocalizedUtil::ToLocalized(KeloAdDialog::REWARD_TEXT_KEY),
                                ButtonColour::Orange, {620, 140});
    // The button's handler holds a Weak, so a click after the dialog is gone does nothing.
    Weak<KeloAdDialog> weak(dialog);
    reward->GetComponent<Button>()->OnClick().Add([weak] {
        if (KeloAdDialog* d = weak.Get()) {
            d->OnRewardClick();
        }
    });

    // Half the panel is {450, 730}, which puts the button's centre at {390, 675} and its lower
    // edge at 627, just above the frame's top at 620.
    Vec2 corner = PANEL_SIZE / 2;
    Node* back = AddCentred(panel, "Back", {corner.x - 60, corner.y - 55}, {96, 96});
    AddPicture(back, "Sprites/close");
    dialog->btnBack = back->AddComponent<Button>();
    back->AddComponent<MenuBackBtn>();
    return view;
}

}  // namespace

void RegisterKeloAdTemplates() {
    Templates::Register(KeloAdDialog::SHADE_TEMPLATE, MakeShade);
    Templates::Register(KeloAdDialog::TEMPLATE, MakeDialog);
}

}  // namespace tabby
