#pragma once

#include <string>

#include "engine/base/Object.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"

namespace tabby {

class Text;

// The parts that the dialogs and screens are made of.

// The width of the dialogs' panels on the design canvas.
inline constexpr float DIALOG_WIDTH = 860;

// A cream panel, inactive until shown, so that its components wake up with
// every field set.
Node* AddPanel(Node* parent, const char* name, Vec2 size);
// The same as the popup `popupName` on the popup layer over `canvas`.
Node* AddPopupPanel(Node* canvas, const char* popupName, const char* name, Vec2 size);
// Dark ink on a panel.
Text* AddInk(Node* panel, const char* name, Vec2 centre, Vec2 size, const std::string& content,
             int fontSize);
// White with a brown outline: numbers and titles, on a plate or a darker band.
Text* AddTitle(Node* parent, const char* name, Vec2 centre, Vec2 size, const std::string& content,
               int fontSize);
// The board's deeper blue under white titles, which read poorly on the lighter
// background; add it before the titles it carries, so that they draw over it.
Node* AddTitlePlate(Node* parent, Vec2 centre, Vec2 size);
// The round close button in the panel's top right corner; the back key
// presses it while the panel is the frontmost open dialog.
Button* AddCloseButton(Node* panel);
// The back key presses `button` while the panel is the frontmost open dialog.
void BackPresses(Node* panel, Button* button);
// The button hides the popup on `panel`.
void HideOnClick(Button* button, Node* panel);

// The pictures of the three tools on a dialog that shows them.
template <class T>
void SetToolSprites(T* dialog) {
    dialog->tool1 = "Sprites/tool_lightning";
    dialog->tool2 = "Sprites/tool_can";
    dialog->tool3 = "Sprites/tool_bell";
}

// The button runs `action` on `dialog` while the dialog lives.
template <class T, class F>
void OnClick(Node* button, T* dialog, F action) {
    Weak<T> weak(dialog);
    button->GetComponent<Button>()->OnClick().Add([weak, action] {
        if (T* d = weak.Get()) {
            (d->*action)();
        }
    });
}

}  // namespace tabby
