/*
 * Supplies the building blocks for dialogs: panels, texts, a title plate, and the wiring of close
 * buttons and the back key. A popup panel starts as a plain panel on the popup layer and then gets
 * its Popup component. Handlers hold weak references, so one that fires after its target is gone
 * does nothing.
 */
#include "ui/scenes/DialogParts.h"

#include "engine/ui/Image.h"
#include "engine/ui/Popup.h"
#include "engine/ui/Text.h"
#include "ui/views/DialogKeys.h"
#include "ui/widgets/NodeBuilders.h"
#include "ui/widgets/Palette.h"

namespace tabby {

Node* AddPanel(Node* parent, const char* name, Vec2 size) {
    Node* panel = AddCentred(parent, name, {0, 0}, size);
    panel->SetActive(false);
    AddPicture(panel, "Sprites/panel", Image::Type::Sliced, Palette::PANEL);
    return panel;
}

Node* AddPopupPanel(Node* canvas, const char* popupName, const char* name, Vec2 size) {
    Node* panel = AddPanel(PopupLayerOf(canvas), name, size);
    panel->AddComponent<Popup>(popupName);
    return panel;
}

Text* AddInk(Node* panel, const char* name, Vec2 centre, Vec2 size, const std::string& content,
             int fontSize) {
    return AddLabel(AddCentred(panel, name, centre, size), content, fontSize, Palette::INK);
}

Text* AddTitle(Node* parent, const char* name, Vec2 centre, Vec2 size, const std::string& content,
               int fontSize) {
    Text* text =
        AddLabel(AddCentred(parent, name, centre, size), content, fontSize, Color::White());
    text->SetOutline(Palette::OUTLINE, 4);
    return text;
}

Node* AddTitlePlate(Node* parent, Vec2 centre, Vec2 size) {
    Node* plate = AddCentred(parent, "TitlePlate", centre, size);
    AddDecor(plate, "Sprites/panel", Image::Type::Sliced, Palette::BOARD);
    return plate;
}

Button* AddCloseButton(Node* panel) {
    // Measured from the panel's centre: on an 860 x 900 panel the button's centre is {430 - 70,
    // 450 - 70} = {360, 380}, and its 96 x 96 picture ends 22 short of both edges.
    Vec2 corner = panel->Size() / 2;
    Node* close = AddCentred(panel, "Close", {corner.x - 70, corner.y - 70}, {96, 96});
    AddPicture(close, "Sprites/close");
    auto* button = close->AddComponent<Button>();
    BackPresses(panel, button);
    return button;
}

void BackPresses(Node* panel, Button* button) {
    Weak<Button> weak(button);
    panel->AddComponent<DialogKeys>()->onBack = [weak] {
        if (Button* b = weak.Get()) {
            // Goes through the button's click, so the back key runs whatever handlers the button
            // has.
            b->Click();
        }
    };
}

void HideOnClick(Button* button, Node* panel) {
    Weak<Node> weak(panel);
    button->OnClick().Add([weak] {
        if (Node* node = weak.Get()) {
            // Looked up at the click, so the popup may be added after this call; a panel without
            // one ignores the click.
            if (auto* popup = node->GetComponent<Popup>()) {
                popup->Hide();
            }
        }
    });
}

}  // namespace tabby
