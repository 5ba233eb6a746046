#include "ui/round/CatHead.h"

#include "engine/scene/Node.h"
#include "engine/scene/Tweens.h"

namespace tabby {

namespace {

constexpr float CHATTER_SECONDS = 0.12f;
constexpr float CHATTER_HEIGHT = 6;

}  // namespace

void CatHead::Awake() {
    _pos1 = teeth1->Position();
    _pos2 = teeth2->Position();
}

void CatHead::Play() {
    if (_playing) {
        return;
    }
    _playing = true;
    GetNode()->SetActive(true);
    _chatter = RoutineHandle::Start(*this, Chatter());
}

void CatHead::Stop() {
    _playing = false;
    _chatter.Stop();
    Tweens::Kill(teeth1);
    Tweens::Kill(teeth2);
}

void CatHead::Recover() {
    teeth1->SetPosition(_pos1);
    teeth2->SetPosition(_pos2);
}

Routine CatHead::Chatter() {
    for (;;) {
        Tweens::Move(teeth1, _pos1 + Vec2{0, CHATTER_HEIGHT}, CHATTER_SECONDS)
            .SetEase(Ease::InOutSine);
        Tweens::Move(teeth2, _pos2 - Vec2{0, CHATTER_HEIGHT}, CHATTER_SECONDS)
            .SetEase(Ease::InOutSine);
        co_await Wait(CHATTER_SECONDS);
        Tweens::Move(teeth1, _pos1, CHATTER_SECONDS).SetEase(Ease::InOutSine);
        Tweens::Move(teeth2, _pos2, CHATTER_SECONDS).SetEase(Ease::InOutSine);
        co_await Wait(CHATTER_SECONDS);
    }
}

}  // namespace tabby
