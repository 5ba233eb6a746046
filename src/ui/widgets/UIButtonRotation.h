#pragma once

#include "ui/widgets/UIButtonTween.h"

namespace tabby {

// Press feedback that turns the target: the looks are degrees (counter-clockwise)
// turned from its first local rotation; a 2D node turns about one axis only.
class UIButtonRotation
    : public UIButtonTween<float, &Node::LocalRotation, &Node::SetLocalRotation> {
public:
    UIButtonRotation() : UIButtonTween(0.0f, 0.0f, 0.2f) {}

protected:
    float LookOf(float setting) const override { return mRot + setting; }
    float& Remembered() override { return mRot; }

private:
    float mRot = 0;
};

}  // namespace tabby
