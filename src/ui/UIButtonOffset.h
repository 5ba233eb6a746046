#pragma once

#include "ui/UIButtonTween.h"

namespace tabby {

// Press feedback that shifts the target: the looks are offsets from its first
// local position.
class UIButtonOffset : public UIButtonTween<Vec2> {
public:
    UIButtonOffset() : UIButtonTween(Vec2{}, Vec2{2, -2}, 0.2f) {}

protected:
    Vec2 LookOf(Vec2 setting) const override { return mPos + setting; }
    Vec2& Remembered() override { return mPos; }
    Vec2 Read(const Node& target) const override { return target.LocalPosition(); }
    void Write(Node& target, Vec2 value) const override { target.SetLocalPosition(value); }
    Tween& Make(Node* target, Vec2 value) const override {
        return Tweens::LocalMove(target, value, duration);
    }

private:
    Vec2 mPos;
};

}  // namespace tabby
