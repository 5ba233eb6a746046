#pragma once

#include "ui/widgets/UIButtonTween.h"

namespace tabby {

// Press feedback that scales the target: the looks are local scales, so the
// default hover look is scale 1 whatever the first scale.
class UIButtonScale : public UIButtonTween<Vec2, &Node::LocalScale, &Node::SetLocalScale> {
public:
    UIButtonScale() : UIButtonTween(Vec2{1, 1}, Vec2{0.95f, 0.95f}, 0.1f) {}

protected:
    Vec2 LookOf(Vec2 setting) const override { return setting; }
    Vec2& Remembered() override { return mScale; }

private:
    Vec2 mScale;
};

}  // namespace tabby
