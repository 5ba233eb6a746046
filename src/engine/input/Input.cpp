#include "engine/input/Input.h"

#include <algorithm>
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
    Vec2 pointer;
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
    S().pointerHeld = held;
    S().pointer = screen;
}

void Input::BeginFrame() {
    S().wentDown = std::move(S().pendingDown);
    S().wentUp = std::move(S().pendingUp);
    S().pendingDown.clear();
    S().pendingUp.clear();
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

bool Input::AnyKeyOrTouch() {
    return !S().held.empty() || S().pointerHeld;
}

bool Input::PointerHeld() {
    return S().pointerHeld;
}

Vec2 Input::PointerPosition() {
    return S().pointer;
}

}  // namespace tabby
