/*
 * Centres the arc's node between its two ends, turns it along the line joining them and sets its
 * width to their distance, keeping its height; a missing end destroys the node.
 */
#include "core/FlashArc.h"

#include <cmath>
#include <numbers>

#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"

namespace tabby {

void FlashArc::Follow() {
    Node* from = source.Get();
    Node* to = target.Get();
    if (from == nullptr || to == nullptr) {
        Destroy(GetNode());
        return;
    }
    Node* self = GetNode();
    Vec2 a = from->Position();
    Vec2 b = to->Position();
    Vec2 d = b - a;
    self->SetPosition((a + b) / 2);
    self->SetLocalRotation(std::atan2(d.y, d.x) * 180 / std::numbers::pi_v<float>);
    self->SetSize({Vec2::Distance(a, b), self->Size().y});
}

}  // namespace tabby
