/*
 * Keeps a root canvas as large as the screen: enabling fits it at once and again on each resize,
 * until disabling drops the subscription.
 */
#include "engine/ui/Canvas.h"

#include "engine/scene/Node.h"
#include "engine/scene/Screen.h"

namespace tabby {

bool Canvas::IsRootCanvas() const {
    return GetNode()->Parent() == nullptr;
}

void Canvas::OnEnable() {
    Fit();
    _resized = Screen::Resized().Add([this] { Fit(); });
}

void Canvas::OnDisable() {
    Screen::Resized().Remove(_resized);
}

void Canvas::Fit() {
    if (!IsRootCanvas()) {
        return;
    }
    Node* node = GetNode();
    Vec2 size = Screen::CanvasSize();
    node->SetPivot({0.5f, 0.5f});
    node->SetSize(size);
    // The pivot is the centre, so a canvas of 800 by 600 is placed at 400, 300.
    node->SetAnchoredPosition(size / 2);
    node->SetLocalScale({1, 1});
    node->SetLocalRotation(0);
}

}  // namespace tabby
