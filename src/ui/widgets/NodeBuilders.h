#pragma once

#include <string>

#include "engine/draw/Color.h"
#include "engine/draw/Renderer.h"
#include "engine/math/Vec2.h"
#include "engine/ui/Image.h"

namespace tabby {

class Node;
class Text;

// The building blocks that scene content is made of.

// A child of `parent`, or a new scene root when `parent` is null (templates
// are instantiated either way).
Node* AddNode(Node* parent, std::string name);
// A child of the given size whose centre sits at `centre` from its parent's centre.
Node* AddCentred(Node* parent, std::string name, Vec2 centre, Vec2 size);
// A child that covers its parent.
Node* AddStretched(Node* parent, std::string name);
// A label on `node`; labels let the pointer through.
Text* AddLabel(Node* node, std::string content, int size, Color color,
               TextAnchor alignment = TextAnchor::MiddleCenter);
// A picture on `node`; it catches the pointer unless told otherwise.
Image* AddPicture(Node* node, std::string sprite, Image::Type type = Image::Type::Simple,
                  Color color = Color::White());
// A picture that lets the pointer through to what lies under it.
Image* AddDecor(Node* node, std::string sprite, Image::Type type = Image::Type::Simple,
                Color color = Color::White());

enum class ButtonColour { Orange, Olive };

// A dialog's button: ink on orange, a white outlined label on olive (both read at
// 4.5:1 or better); its Button is on the node.
Node* DialogButton(Node* parent, const char* name, Vec2 centre, const std::string& label,
                   ButtonColour colour = ButtonColour::Orange, Vec2 size = {340, 120});

// The popup layer over `canvas`, made on first use.
Node* PopupLayerOf(Node* canvas);

}  // namespace tabby
