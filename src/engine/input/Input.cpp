/*
 * Gathers input changes in pending lists as they are reported and hands them to the frame in
 * BeginFrame, so the went-down, went-up and edit queries answer the same throughout a frame. The
 * held state and the pointer position change at once instead.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace tabby {

namespace {

struct State {
    std::vector<int> held;
    std::vector<int> pendingDown;
    std::vector<int> pendingUp;
    std::vector<int> wentDown;
    std::vector<int> wentUp;
    bool pointerHeld = false;
    bool pendingPointerDown = false;
    bool pointerWentDown = false;
    std::vector<Input::TextEdit> pendingEdits;
    std::vector<Input::TextEdit> edits;
    Vec2 pointer;
    bool backTaken = false;
};

State& S() {
    static State state;
    return state;
}

bool Has(const std::vector<int>& keys, int key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

}  // namespace

void Input::KeyDown(int key) {
    // Key repeats may report further downs without an up; only the first counts.
    if (!Has(S().held, key)) {
        S().held.push_back(key);
        S().pendingDown.push_back(key);
    }
}

void Input::KeyUp(int key) {
    if (Has(S().held, key)) {
        std::erase(S().held, key);
        S().pendingUp.push_back(key);
    }
}

void Input::SetPointer(bool held, Vec2 screen) {
    // The flag outlives a release before the next frame, so a short tap is still seen.
    if (held && !S().pointerHeld) {
        S().pendingPointerDown = true;
    }
    S().pointerHeld = held;
    S().pointer = screen;
}

void Input::TypeText(std::string utf8) {
    // An edit without characters means erase, so empty text must not get in.
    if (!utf8.empty()) {
        S().pendingEdits.push_back({std::move(utf8)});
    }
}

void Input::EraseText() {
    S().pendingEdits.push_back({});
}

void Input::BeginFrame() {
    State& s = S();
    s.wentUp.clear();
    std::vector<int> later;
    // Must run before pendingDown is moved away. If key 13 is pressed and released between frames,
    // the first frame has it in wentDown and keeps it in pendingUp; the second has it in wentUp.
    for (int key : s.pendingUp) {
        (Has(s.pendingDown, key) ? later : s.wentUp).push_back(key);
    }
    s.wentDown = std::move(s.pendingDown);
    s.pendingDown.clear();
    s.pendingUp = std::move(later);
    s.pointerWentDown = std::exchange(s.pendingPointerDown, false);
    s.edits = std::move(s.pendingEdits);
    s.pendingEdits.clear();
    // Only a new back press clears the mark, so it still holds when the release arrives in a later
    // frame.
    if (Has(s.wentDown, BACK_KEY)) {
        s.backTaken = false;
    }
}

bool Input::HasPending() {
    const State& s = S();
    return !s.pendingDown.empty() || !s.pendingUp.empty() || s.pendingPointerDown ||
           !s.pendingEdits.empty();
}

void Input::Reset() {
    S() = State{};
}

bool Input::KeyHeld(int key) {
    return Has(S().held, key);
}

bool Input::KeyWentDown(int key) {
    return Has(S().wentDown, key);
}

bool Input::KeyWentUp(int key) {
    return Has(S().wentUp, key);
}

void Input::TakeBackKey() {
    S().backTaken = true;
}

bool Input::BackKeyTaken() {
    return S().backTaken;
}

bool Input::AnyKeyOrTouch() {
    return !S().held.empty() || S().pointerHeld;
}

bool Input::PointerHeld() {
    return S().pointerHeld;
}

bool Input::PointerWentDown() {
    return S().pointerWentDown;
}

const std::vector<Input::TextEdit>& Input::TextEdits() {
    return S().edits;
}

Vec2 Input::PointerPosition() {
    return S().pointer;
}

}  // namespace tabby
