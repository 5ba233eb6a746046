#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Event.h"
#include "engine/scene/Singleton.h"

namespace tabby {

class Canvas;
class Node;

// Fits the game area to the screen: screens wider than `Wide` or taller than
// `Tall` get bars on the sides or at the top and bottom, and the optional safe
// area follows the device's (notches, system bars). Fits once the scene is
// ready and again whenever the screen size changes.
class ScreenFit : public Singleton<ScreenFit> {
public:
    // --- Scene-assigned ----------------------------------------------------
    // The root canvas; the design size is its reference resolution.
    Canvas* canvas = nullptr;
    // The tallest and the widest supported shapes, as width and height.
    Vec2 Tall{1125, 2436};
    Vec2 Wide{3, 4};
    // Keep the safe area's bottom inset (false: the safe area reaches the bottom).
    bool BottomMargin = true;
    Node* GameArea = nullptr;
    Node* SafeArea = nullptr;
    Node* LeftEdge = nullptr;
    Node* RightEdge = nullptr;
    Node* TopEdge = nullptr;
    Node* BottomEdge = nullptr;

    bool Check() const;
    void Resize();
    // The device's safe area in canvas units around the screen's centre,
    // clipped to `gameRect` (empty when they do not meet).
    Rect GetSafeAreaRect(float scale, Rect gameRect) const;
    bool Fited() const { return fited; }

protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    void TryFirstFit();
    void FitSafeArea(float scale) const;

    Vec2 lastSize;
    bool fited = false;
    Event<>::Token _resized = 0;
};

}  // namespace tabby
