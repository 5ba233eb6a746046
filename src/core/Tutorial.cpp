/*
 * Walks the player through the first round by moving and resizing one see-through window over the
 * board. Step1 opens it at the move to make, Step2 widens it to the whole overlay and shows the
 * dialog, Step3 puts it round the preview, and Step4 opens it fully again and ends in Finish.
 * Tweens and routines carry the time between and inside the steps, so ending early means stopping
 * both. Step1 resets what later steps and misses changed.
 */
#include "core/Tutorial.h"

#include "core/QuadMask.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Tweens.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Popup.h"
#include "engine/ui/Text.h"

namespace tabby {

namespace {

void Show(Node* node, bool shown) {
    if (node != nullptr) {
        node->SetActive(shown);
    }
}

}  // namespace

void Tutorial::Start() {
    GetNode()->SetActive(false);
}

float Tutorial::Width() const {
    return GetNode()->Size().x;
}

float Tutorial::FullHeight() const {
    return GetNode()->Size().y;
}

float Tutorial::MoveWindowHeight() const {
    // Positive only while poses[1] lies above poses[2]; the two y values compare directly only if
    // both nodes share an anchored space.
    return poses[1]->AnchoredPosition().y - poses[2]->AnchoredPosition().y;
}

void Tutorial::CatchTaps(bool catchTaps) {
    if (inputCatcher != nullptr) {
        inputCatcher->SetRaycastTarget(catchTaps);
    }
}

void Tutorial::SetMask(const Node& rect, float width, float height) {
    const Camera& camera = Camera::Main();
    // The corners are taken in the local space of `rect` and then projected, so its scale and
    // position count. A 200 x 100 window runs from (-100, -50) to (100, 50) around its origin.
    Vec2 from = camera.WorldToScreenPoint(rect.TransformPoint({-width / 2, -height / 2}));
    Vec2 to = camera.WorldToScreenPoint(rect.TransformPoint({width / 2, height / 2}));
    mask->Set({from.x, from.y, to.x - from.x, to.y - from.y});
}

void Tutorial::MoveMade() {
    _fingerCor.Stop();
    _missCor.Stop();
    Show(finger, false);
    Show(logo, false);
    Show(text1, false);
    Show(text2, false);
}

void Tutorial::Missed() {
    // Before the first window has opened, and after the move is made, the instruction is hidden
    // and a miss has nothing to change.
    if (dragText == nullptr || !text2->ActiveSelf()) {
        return;
    }
    _missCor = RoutineHandle::Start(*this, ShowMiss());
}

Routine Tutorial::ShowMiss() {
    dragText->SetContent(missRemark);
    // A punch cut off midway would leave the text at an odd size, so the scale goes back to 1
    // before the next one.
    Tweens::Kill(text2);
    text2->SetLocalScale({1, 1});
    Tweens::PunchScale(text2, {0.12f, 0.12f}, 0.3f);
    co_await Wait(MISS_SECONDS);
    dragText->SetContent(dragInstruction);
}

Routine Tutorial::ShowDrag() {
    // Never ends by itself: MoveMade or Finish stops it through _fingerCor. One cycle lasts 0.4 +
    // 0.8 + 0.4 = 1.6 s, with a rest at both ends of the drag.
    while (true) {
        finger->SetAnchoredPosition(fingerFrom);
        co_await Wait(FINGER_REST_SECONDS);
        Tweens::AnchorPos(finger, fingerTo, FINGER_DRAG_SECONDS).SetEase(Ease::InOutQuad);
        co_await Wait(FINGER_DRAG_SECONDS + FINGER_REST_SECONDS);
    }
}

void Tutorial::Skip() {
    if (_finished) {
        return;
    }
    // The height tweens are bound to this component, the move of step 4 to poses[5], so each needs
    // its own kill. Left running, their completions could bring back the finger or the dialog, or
    // finish a second time.
    Tweens::Kill(this);
    Tweens::Kill(poses[5]);
    Popup::Hide("Tutorial");
    Finish();
}

void Tutorial::Finish() {
    // Set before the callback runs, so a Skip made from inside finishTutorial returns at once.
    _finished = true;
    _timerCor.Stop();
    _fingerCor.Stop();
    _missCor.Stop();
    GetNode()->SetActive(false);
    if (finishTutorial) {
        finishTutorial();
    }
}

void Tutorial::Step1() {
    _finished = false;
    Node* node = GetNode();
    node->SetActive(true);
    // The mask measures itself in screen points, whatever the canvas's scale.
    Node* root = node;
    while (root->Parent() != nullptr) {
        root = root->Parent();
    }
    // A root scale of 2 gives the mask 0.5, which cancels the canvas's scale.
    float scale = 1 / root->LocalScale().x;
    mask->GetNode()->SetLocalScale({scale, scale});
    Show(logo, true);
    Show(text1, true);
    Show(text2, false);
    Show(finger, false);
    Show(step3, false);
    if (dragText != nullptr) {
        dragText->SetContent(dragInstruction);
    }
    CatchTaps(false);
    // The moving anchors start on the windows they leave from, also when the tutorial runs again.
    poses[3]->SetAnchoredPosition(poses[0]->AnchoredPosition());
    poses[5]->SetAnchoredPosition(poses[4]->AnchoredPosition());
    Tweens::To(
        0, MoveWindowHeight(), WINDOW_TIME,
        [this](float height) { SetMask(*poses[0], Width(), height); }, this)
        .SetEase(Ease::Linear)
        .OnComplete([this] {
            Show(finger, true);
            Show(text2, true);
            _fingerCor = RoutineHandle::Start(*this, ShowDrag());
        });
}

void Tutorial::Step2() {
    Show(logo, false);
    Show(text1, false);
    Show(text2, false);
    // The anchor's move and the window's growth share duration and easing. The growth starts at
    // the height where step 1 ended, so the window doesn't jump.
    Tweens::LocalMove(poses[3], {0, 0}, WINDOW_TIME).SetEase(Ease::Linear);
    Tweens::To(
        MoveWindowHeight(), FullHeight(), WINDOW_TIME,
        [this](float height) { SetMask(*poses[3], Width(), height); }, this)
        .SetEase(Ease::Linear)
        .OnComplete([] { Popup::Show("Tutorial"); });
}

void Tutorial::Step3() {
    SetMask(*poses[4], Width(), tipBar->Size().y + PREVIEW_MARGIN);
    Show(step3, true);
    CatchTaps(true);
    _timerCor = RoutineHandle::Start(*this, PreviewTimer());
}

Routine Tutorial::PreviewTimer() {
    float waited = 0;
    while (waited < PREVIEW_SECONDS) {
        co_await NextFrame();
        waited += Time::DeltaTime();
    }
    // Comes last because Step4 stops this very routine through _timerCor.
    Step4();
}

void Tutorial::OnPointerDown(const PointerEvent&) {
    // Only step 3 catches taps; the other steps let them through to the board.
    if (inputCatcher == nullptr || inputCatcher->RaycastTarget()) {
        Step4();
    }
}

void Tutorial::Step4() {
    // Switched off first, so that a second tap during the closing animation doesn't start this
    // step again.
    CatchTaps(false);
    Show(step3, false);
    _timerCor.Stop();
    _height = tipBar->Size().y;
    // This tween only stores the height; the move below draws the window from it, so position and
    // size change in one call to SetMask.
    Tweens::To(
        _height, FullHeight(), WINDOW_TIME, [this](float height) { _height = height; }, this)
        .SetEase(Ease::Linear);
    Tweens::LocalMove(poses[5], {0, 0}, WINDOW_TIME)
        .SetEase(Ease::Linear)
        .OnUpdate([this] { SetMask(*poses[5], Width(), _height); })
        .OnComplete([this] {
            if (!_finished) {
                Finish();
            }
        });
}

}  // namespace tabby
