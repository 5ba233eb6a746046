#pragma once

#include <array>
#include <functional>

#include "engine/input/PointerHandlers.h"
#include "engine/scene/Component.h"
#include "engine/scene/RoutineHandle.h"
#include "engine/time/Routine.h"

namespace tabby {

class Image;
class Node;
class QuadMask;

// The overlay of the first round: it darkens the screen except a window,
// shows the one move to make, then opens over the whole board, points at the
// preview of the next row, and hands the board over as an ordinary round.
//
// Step1 and Step2 come from the round after it settles, Step3 from the
// tutorial dialog's continue button, Step4 from a tap on the overlay while
// step 3 shows or 5 s later.
class Tutorial : public Component, public PointerDownHandler {
public:
    static constexpr float WINDOW_TIME = 0.3f;
    static constexpr float PREVIEW_SECONDS = 5;
    // The preview's window is this much taller than the preview.
    static constexpr float PREVIEW_MARGIN = 30;

    // --- Scene-assigned ----------------------------------------------------
    QuadMask* mask = nullptr;
    Node* logo = nullptr;
    Node* text1 = nullptr;
    // Shown once the first window has opened.
    Node* text2 = nullptr;
    // Anchors of the windows: [0] the window of the move, [1] and [2] whose
    // vertical distance is its height, [3] the anchor that moves in step 2,
    // [4] the window of the preview, [5] the anchor that moves in step 4.
    std::array<Node*, 6> poses{};
    Node* step3 = nullptr;
    // The preview of the next row; its height sets the window of step 3.
    Node* tipBar = nullptr;
    Node* finger = nullptr;
    // The overlay's transparent picture that catches taps in step 3.
    Image* inputCatcher = nullptr;
    // Turns the tutorial round into an ordinary one.
    std::function<void()> finishTutorial;

    void Step1();
    void Step2();
    void Step3();
    void Step4();
    // Makes the window a `width` x `height` rectangle centred on `rect`.
    void SetMask(const Node& rect, float width, float height);
    void HideFinger();

    void OnPointerDown(const PointerEvent& event) override;

protected:
    void Start() override;

private:
    Routine PreviewTimer();
    void CatchTaps(bool catchTaps);
    float Width() const;
    float FullHeight() const;
    float MoveWindowHeight() const;

    RoutineHandle _timerCor;
    // The height of the window while it grows in step 4.
    float _height = 0;
};

}  // namespace tabby
