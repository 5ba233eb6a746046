/*
 * Builds scene content in layers. AddNode chooses between child and root, AddCentred and
 * AddStretched place the node it makes, and the label and picture helpers put a component on a
 * node they are given. DialogButton combines them into a picture with a stretched label on top,
 * while PopupLayerOf finds or makes a canvas's popup layer.
 */
#include "ui/widgets/NodeBuilders.h"

#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/PopupLayer.h"
#include "engine/ui/Text.h"
#include "ui/widgets/Palette.h"

namespace tabby {

Node* AddNode(Node* parent, std::string name) {
    return parent != nullptr ? parent->AddChild(std::move(name))
                             : Engine::Current().CreateRoot(std::move(name));
}

Node* AddCentred(Node* parent, std::string name, Vec2 centre, Vec2 size) {
    Node* node = AddNode(parent, std::move(name));
    node->SetSize(size);
    node->SetAnchoredPosition(centre);
    return node;
}

Node* AddStretched(Node* parent, std::string name) {
    Node* node = AddNode(parent, std::move(name));
    node->Stretch();
    return node;
}

Text* AddLabel(Node* node, std::string content, int size, Color color, TextAnchor alignment) {
    auto* text = node->AddComponent<Text>();
    text->SetContent(std::move(content));
    text->SetFontSize(size);
    text->SetColor(color);
    text->SetAlignment(alignment);
    text->SetRaycastTarget(false);
    return text;
}

Image* AddPicture(Node* node, std::string sprite, Image::Type type, Color color) {
    auto* image = node->AddComponent<Image>();
    image->SetSprite(std::move(sprite));
    image->SetType(type);
    image->SetColor(color);
    return image;
}

Image* AddDecor(Node* node, std::string sprite, Image::Type type, Color color) {
    Image* image = AddPicture(node, std::move(sprite), type, color);
    image->SetRaycastTarget(false);
    return image;
}

Node* DialogButton(Node* parent, const char* name, Vec2 centre, const std::string& label,
                   ButtonColour colour, Vec2 size) {
    Node* button = AddCentred(parent, name, centre, size);
    AddPicture(button, colour == ButtonColour::Orange ? "Sprites/button" : "Sprites/button_olive",
               Image::Type::Sliced);
    // The label's box is the button's less 40 across and 16 down: the default 340 by 120 leaves
    // 300 by 104.
    Node* text = AddStretched(button, "Label");
    // Clear of the rounded ends, so that a long label wraps before it reaches them.
    text->SetSizeDelta({-40, -16});
    if (colour == ButtonColour::Orange) {
        AddLabel(text, label, 46, Palette::INK);
    } else {
        AddLabel(text, label, 46, Color::White())->SetOutline(Palette::OUTLINE, 3);
    }
    button->AddComponent<Button>();
    return button;
}

Node* PopupLayerOf(Node* canvas) {
    // The layer is looked up by name, so repeated calls share one. A node already called Popups is
    // returned as it is; only a layer made here is stretched and given a PopupLayer.
    if (Node* layer = canvas->Find("Popups")) {
        return layer;
    }
    Node* layer = canvas->AddChild("Popups");
    layer->Stretch();
    layer->AddComponent<PopupLayer>();
    return layer;
}

}  // namespace tabby
