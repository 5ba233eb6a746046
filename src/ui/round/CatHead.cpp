#include "ui/round/CatHead.h"

#include "engine/animation/Motion.h"
#include "engine/scene/Node.h"
#include "engine/scene/Tweens.h"
#include "engine/ui/Image.h"

namespace tabby {

namespace {

constexpr float CHATTER_SECONDS = 0.12f;
constexpr float CHATTER_HEIGHT = 6;
// Moved 30 times a second, the teeth go up to about 2.4 pixels a time at the
// design size, and a window that shows nothing else draws half as often.
constexpr float CHATTER_REDRAW_INTERVAL = 1.0f / 30;

void MoveTeeth(Node* teeth, Vec2 to) {
    Tweens::LocalMove(teeth, to, CHATTER_SECONDS)
        .SetEase(Ease::InOutSine)
        .SetRedrawInterval(CHATTER_REDRAW_INTERVAL);
}

}  // namespace

void CatHead::Awake() {
    _pos1 = teeth1->LocalPosition();
    _pos2 = teeth2->LocalPosition();
    ShowWorried(false);
}

void CatHead::ShowWorried(bool worried) {
    // The calm face keeps its mouth shut.
    teeth1->SetActive(worried);
    teeth2->SetActive(worried);
    if (face != nullptr) {
        face->SetSprite(worried ? worriedFace : calmFace);
    }
}

void CatHead::Play() {
    if (_playing) {
        return;
    }
    _playing = true;
    GetNode()->SetActive(true);
    ShowWorried(true);
    // With reduced motion the worried face tells it without the chattering teeth.
    if (!Motion::Reduced()) {
        _chatter = RoutineHandle::Start(*this, Chatter());
    }
}

void CatHead::Stop() {
    _playing = false;
    _chatter.Stop();
    Tweens::Kill(teeth1);
    Tweens::Kill(teeth2);
}

void CatHead::Recover() {
    teeth1->SetLocalPosition(_pos1);
    teeth2->SetLocalPosition(_pos2);
    ShowWorried(false);
}

Routine CatHead::Chatter() {
    for (;;) {
        MoveTeeth(teeth1, _pos1 + Vec2{0, CHATTER_HEIGHT});
        MoveTeeth(teeth2, _pos2 - Vec2{0, CHATTER_HEIGHT});
        co_await Wait(CHATTER_SECONDS);
        MoveTeeth(teeth1, _pos1);
        MoveTeeth(teeth2, _pos2);
        co_await Wait(CHATTER_SECONDS);
    }
}

}  // namespace tabby
