#pragma once

#include "ui/UIButtonTween.h"

namespace tabby {

// Press feedback that turns the target: the looks are degrees (counter-clockwise)
// turned from its first local rotation; a 2D node turns about one axis only.
class UIButtonRotation : public UIButtonTween<float> {
public:
    UIButtonRotation() : UIButtonTween(0.0f, 0.0f, 0.2f) {}

protected:
    float LookOf(float setting) const override { return mRot + setting; }
    float& Remembered() override { return mRot; }
    float Read(const Node& target) const override { return target.LocalRotation(); }
    void Write(Node& target, float value) const override { target.SetLocalRotation(value); }
    Tween& Make(Node* target, float value) const override {
        return Tweens::Rotate(target, value, duration);
    }

private:
    float mRot = 0;
};

}  // namespace tabby
