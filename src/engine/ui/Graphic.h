#pragma once

#include "engine/draw/Color.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"

namespace tabby {

class DrawContext;

// Base of everything that draws over its node's rectangle: images, texts,
// raw images and particle emitters. The scene draws graphics in tree order
// (children over their parents, later siblings over earlier ones), grouped by
// the sorting order of their canvas; pointer input hits the topmost graphic
// that is a raycast target.
class Graphic : public Component {
public:
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    float Alpha() const { return _color.a; }
    void SetAlpha(float alpha) { _color.a = alpha; }
    // Pointer input stops at this graphic.
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }

    // Called once per drawn frame, in drawing order.
    virtual void Draw(DrawContext& context) const = 0;
    // Whether the world point lies on this graphic (by default: in its rectangle).
    virtual bool Hits(Vec2 world) const;

protected:
    explicit Graphic(bool raycastTarget = true) : _raycastTarget(raycastTarget) {}

private:
    Color _color;
    bool _raycastTarget;
};

}  // namespace tabby
