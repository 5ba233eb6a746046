#pragma once

#include "ui/widgets/UIButtonTween.h"

namespace tabby {

// Press feedback that shifts the target: the looks are offsets from its first
// local position.
class UIButtonOffset : public UIButtonTween<Vec2, &Node::LocalPosition, &Node::SetLocalPosition> {
public:
    UIButtonOffset() : UIButtonTween(Vec2{}, Vec2{2, -2}, 0.2f) {}

protected:
    Vec2 LookOf(Vec2 setting) const override { return mPos + setting; }
    Vec2& Remembered() override { return mPos; }

private:
    Vec2 mPos;
};

}  // namespace tabby
