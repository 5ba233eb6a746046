#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/input/PointerHandlers.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"
#include "engine/scene/RoutineHandle.h"
#include "engine/time/Routine.h"

namespace tabby {

class Image;
class Node;
class QuadMask;
class Text;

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
    // The finger drags the cat over and over: a rest, then the slide.
    static constexpr float FINGER_REST_SECONDS = 0.4f;
    static constexpr float FINGER_DRAG_SECONDS = 0.8f;
    // How long a missed move's remark stays before the instruction returns.
    static constexpr float MISS_SECONDS = 2;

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
    // Where the finger's drag starts and ends, in its parent's anchored space.
    Vec2 fingerFrom;
    Vec2 fingerTo;
    // The text of `text2`, which a missed move changes for a moment.
    Text* dragText = nullptr;
    std::string dragInstruction;
    std::string missRemark;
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
    // The move is made: the finger and the instruction go.
    void MoveMade();
    // A press on another cat, or the cat let go elsewhere: the instruction
    // says so for a moment.
    void Missed();
    // Ends the tutorial at once: the board goes on as an ordinary round.
    void Skip();
    bool Finished() const { return _finished; }

    void OnPointerDown(const PointerEvent& event) override;

protected:
    void Start() override;

private:
    Routine PreviewTimer();
    Routine ShowDrag();
    Routine ShowMiss();
    void Finish();
    void CatchTaps(bool catchTaps);
    float Width() const;
    float FullHeight() const;
    float MoveWindowHeight() const;

    RoutineHandle _timerCor;
    RoutineHandle _fingerCor;
    RoutineHandle _missCor;
    bool _finished = false;
    // The height of the window while it grows in step 4.
    float _height = 0;
};

}  // namespace tabby
