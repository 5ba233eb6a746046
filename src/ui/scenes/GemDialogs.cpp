/*
 * Builds the gem store popup, the free-gem button and the gem counter. Each builder creates the
 * nodes, hands the ones that change to the component as fields, and returns the component. The
 * store stays hidden until its popup is shown, while the other two are switched off only during
 * building and are active on return. The free-gem button also needs the flying-gem template, which
 * is registered on first use.
 */
#include "ui/scenes/GemDialogs.h"

#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "localization/LocalizedUtil.h"
#include "ui/dialogs/GemStoreDialog.h"
#include "ui/scenes/DialogParts.h"
#include "ui/widgets/AdGemTimer.h"
#include "ui/widgets/GemValue.h"
#include "ui/widgets/NodeBuilders.h"
#include "ui/widgets/Palette.h"

namespace tabby {

namespace {

// A key apart from the board's own "FX/Gem", so the two templates can be registered side by side.
constexpr const char* FLYING_GEM = "FX/FlyGem";
// Two of these stand at -190 and 190 in the store: each reaches from 20 to 360 off the middle,
// which leaves 40 between them and 70 to the edge of the 860 panel.
constexpr Vec2 OFFER_SIZE{340, 230};

// A big button holding its own texts and pictures.
Node* AddOfferButton(Node* panel, const char* name, Vec2 centre, ButtonColour colour) {
    Node* button = AddCentred(panel, name, centre, OFFER_SIZE);
    AddPicture(button, colour == ButtonColour::Orange ? "Sprites/button" : "Sprites/button_olive",
               Image::Type::Sliced);
    button->AddComponent<Button>();
    return button;
}

Text* AddButtonText(Node* button, const char* name, Vec2 centre, Vec2 size, int fontSize,
                    ButtonColour colour) {
    // Ink reads well on the orange button without an outline; the olive one gets white text with
    // an outline instead.
    if (colour == ButtonColour::Orange) {
        return AddLabel(AddCentred(button, name, centre, size), "", fontSize, Palette::INK);
    }
    Text* text = AddLabel(AddCentred(button, name, centre, size), "", fontSize, Color::White());
    text->SetOutline(Palette::OUTLINE, 3);
    return text;
}

void RegisterFlyingGem() {
    // More than one screen may build a free-gem button, and each build comes through here; only
    // the first registers the template.
    if (Templates::Has(FLYING_GEM)) {
        return;
    }
    Templates::Register(FLYING_GEM, [](Node* parent) {
        Node* gem = AddCentred(parent, "FlyGem", {0, 0}, {64, 64});
        AddDecor(gem, "Sprites/gem");
        // The gem is handed out inactive, so whoever takes one from the template has to activate
        // it to make it visible.
        gem->SetActive(false);
        return gem;
    });
}

}  // namespace

GemStoreDialog* BuildGemStorePopup(Node* canvas) {
    Node* panel = AddPopupPanel(canvas, "GemStore", "GemStoreDialog", {DIALOG_WIDTH, 900});
    auto* dialog = panel->AddComponent<GemStoreDialog>();
    SetToolSprites(dialog);
    dialog->titleText = AddInk(panel, "Title", {0, 350}, {600, 100}, "", 64);
    dialog->closeBtn = AddCloseButton(panel);
    // Closing needs no answer from the dialog, so the button acts on the popup directly, while the
    // two offers below call the dialog's own methods.
    HideOnClick(dialog->closeBtn, panel);
    dialog->icon = AddDecor(AddCentred(panel, "Icon", {0, 180}, {0, 0}), "");
    dialog->explain = AddInk(panel, "Explain", {0, 10}, {740, 150}, "", 40);

    Node* byGems = AddOfferButton(panel, "GemButton", {-190, -250}, ButtonColour::Orange);
    dialog->gemCount = AddButtonText(byGems, "Count", {0, 50}, {300, 80}, 56, ButtonColour::Orange);
    AddDecor(AddCentred(byGems, "Gem", {-60, -45}, {64, 64}), "Sprites/gem");
    dialog->cost = AddButtonText(byGems, "Cost", {40, -45}, {150, 70}, 48, ButtonColour::Orange);
    OnClick(byGems, dialog, &GemStoreDialog::OnGemButtonClick);

    Node* byVideo = AddOfferButton(panel, "AdButton", {190, -250}, ButtonColour::Olive);
    dialog->adCount = AddButtonText(byVideo, "Count", {0, 50}, {310, 100}, 36, ButtonColour::Olive);
    AddDecor(AddCentred(byVideo, "Play", {0, -55}, {72, 72}), "Sprites/play");
    OnClick(byVideo, dialog, &GemStoreDialog::OnADbuttonClick);
    return dialog;
}

AdGemTimer* BuildAdGemTimer(Node* parent, Vec2 centre, Node* gemPos) {
    RegisterFlyingGem();
    Node* node = AddCentred(parent, "AdGemTimer", centre, {150, 150});
    // Kept inactive while the timer's fields are filled, so that it does not wake up with some of
    // them unset; the activation at the end must stay after the last assignment.
    node->SetActive(false);
    AddPicture(node, "Sprites/button", Image::Type::Sliced);
    AddDecor(AddCentred(node, "Gem", {0, 10}, {96, 96}), "Sprites/gem");
    auto* timer = node->AddComponent<AdGemTimer>();
    timer->gemPre = FLYING_GEM;
    timer->gemPos = gemPos;
    timer->playIcon = AddCentred(node, "Play", {45, -45}, {60, 60});
    AddDecor(timer->playIcon, "Sprites/play");
    timer->redPoint = AddCentred(node, "RedPoint", {60, 60}, {36, 36});
    AddDecor(timer->redPoint, "Sprites/red_point");
    // The countdown hangs below the button: 60 high around -105, it starts at -75, exactly the
    // lower edge of the 150 high node.
    timer->timeText =
        AddLabel(AddCentred(node, "Time", {0, -105}, {200, 60}), "", 44, Color::White());
    timer->timeText->SetOutline(Palette::OUTLINE, 3);
    // Must come before OnClick, which looks the Button up on this node.
    node->AddComponent<Button>();
    OnClick(node, timer, &AdGemTimer::OnClick);
    node->SetActive(true);
    return timer;
}

// The gem, 64 wide around -75, ends at -43, and the digits' box, 140 wide around 48, starts at
// -22. With the text aligned left, the gap stays 21 however many digits there are.
GemValue* BuildGemValue(Node* parent, Vec2 centre) {
    Node* pill = AddCentred(parent, "GemValue", centre, {240, 90});
    pill->SetActive(false);
    AddDecor(pill, "Sprites/panel", Image::Type::Sliced, Palette::PANEL);
    AddDecor(AddCentred(pill, "Gem", {-75, 0}, {64, 64}), "Sprites/gem");
    auto* value = pill->AddComponent<GemValue>();
    // A gap between the gem and the digits.
    value->valueText = AddLabel(AddCentred(pill, "Value", {48, 0}, {140, 80}), "", 48, Palette::INK,
                                TextAnchor::MiddleLeft);
    pill->SetActive(true);
    return value;
}

}  // namespace tabby
