#include "core/Tutorial.h"

#include "core/QuadMask.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Tweens.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Popup.h"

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
    return poses[1]->AnchoredPosition().y - poses[2]->AnchoredPosition().y;
}

void Tutorial::CatchTaps(bool catchTaps) {
    if (inputCatcher != nullptr) {
        inputCatcher->SetRaycastTarget(catchTaps);
    }
}

void Tutorial::SetMask(const Node& rect, float width, float height) {
    const Camera& camera = Camera::Main();
    Vec2 from = camera.WorldToScreenPoint(rect.TransformPoint({-width / 2, -height / 2}));
    Vec2 to = camera.WorldToScreenPoint(rect.TransformPoint({width / 2, height / 2}));
    mask->Set({from.x, from.y, to.x - from.x, to.y - from.y});
}

void Tutorial::HideFinger() {
    Show(finger, false);
}

void Tutorial::Step1() {
    Node* node = GetNode();
    node->SetActive(true);
    // The mask measures itself in screen points, whatever the canvas's scale.
    Node* root = node;
    while (root->Parent() != nullptr) {
        root = root->Parent();
    }
    float scale = 1 / root->LocalScale().x;
    mask->GetNode()->SetLocalScale({scale, scale});
    Show(logo, true);
    Show(text1, true);
    Show(text2, false);
    Show(finger, false);
    Show(step3, false);
    CatchTaps(false);
    poses[3]->SetAnchoredPosition(poses[0]->AnchoredPosition());
    poses[5]->SetAnchoredPosition(poses[4]->AnchoredPosition());
    Tweens::To(
        0, MoveWindowHeight(), WINDOW_TIME,
        [this](float height) { SetMask(*poses[0], Width(), height); }, this)
        .SetEase(Ease::Linear)
        .OnComplete([this] {
            Show(finger, true);
            Show(text2, true);
        });
}

void Tutorial::Step2() {
    Show(logo, false);
    Show(text1, false);
    Show(text2, false);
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
    Step4();
}

void Tutorial::OnPointerDown(const PointerEvent&) {
    // Only step 3 catches taps; the other steps let them through to the board.
    if (inputCatcher == nullptr || inputCatcher->RaycastTarget()) {
        Step4();
    }
}

void Tutorial::Step4() {
    CatchTaps(false);
    Show(step3, false);
    _timerCor.Stop();
    _height = tipBar->Size().y;
    Tweens::To(
        _height, FullHeight(), WINDOW_TIME, [this](float height) { _height = height; }, this)
        .SetEase(Ease::Linear);
    Tweens::LocalMove(poses[5], {0, 0}, WINDOW_TIME)
        .SetEase(Ease::Linear)
        .OnUpdate([this] { SetMask(*poses[5], Width(), _height); })
        .OnComplete([this] {
            GetNode()->SetActive(false);
            if (finishTutorial) {
                finishTutorial();
            }
        });
}

}  // namespace tabby
