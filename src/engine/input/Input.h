#pragma once

#include <string>
#include <vector>

#include "engine/math/Vec2.h"

namespace tabby {

// Keys and pointer as the frame sees them. Front ends report key changes at any
// time; BeginFrame, at the start of each frame's input step, makes the changes
// reported since the previous frame this frame's "went down" and "went up". A key
// pressed and released between two frames goes down in one frame and up in the
// next, so that whatever acts on the press has done so before the release shows.
class Input {
public:
    // Key codes are the front end's; the back key (Escape) has this one. A game
    // pad's buttons come as the keys that do the same: the d-pad as the arrow
    // keys, A as Enter, B as the back key, Y as Tab.
    static constexpr int BACK_KEY = 27;
    static constexpr int TAB_KEY = 9;
    static constexpr int ENTER_KEY = 13;
    static constexpr int SPACE_KEY = 32;
    static constexpr int HINT_KEY = 'h';
    static constexpr int RIGHT_KEY = 0x4000004F;
    static constexpr int LEFT_KEY = 0x40000050;
    static constexpr int DOWN_KEY = 0x40000051;
    static constexpr int UP_KEY = 0x40000052;

    // One change to the text being typed: characters entered (UTF-8), or, with
    // no characters, one character erased (backspace).
    struct TextEdit {
        std::string text;
        bool Erases() const { return text.empty(); }
    };

    static void KeyDown(int key);
    static void KeyUp(int key);
    static void SetPointer(bool held, Vec2 screen);
    // Typed text as the window's text input delivers it, and backspace presses
    // (each key repeat too); like key changes, they reach the next frame.
    static void TypeText(std::string utf8);
    static void EraseText();
    static void BeginFrame();
    // Changes are waiting for the next frame (a release that came with its
    // press): a loop that sleeps on a still screen must run that frame first.
    static bool HasPending();
    // Forgets every key and the pointer (a new window or test).
    static void Reset();

    static bool KeyHeld(int key);
    static bool KeyWentDown(int key);
    static bool KeyWentUp(int key);
    static bool BackKeyDown() { return KeyWentDown(BACK_KEY); }
    static bool BackKeyUp() { return KeyWentUp(BACK_KEY); }
    // Enter or Space (a pad's A) went down: what has the focus acts.
    static bool ConfirmKeyDown() { return KeyWentDown(ENTER_KEY) || KeyWentDown(SPACE_KEY); }
    // What acts on a back press (a view closing) takes it, so that what acts on
    // the release (the request to quit) leaves it alone; the next press is free.
    static void TakeBackKey();
    static bool BackKeyTaken();
    // Some key or the pointer is held down.
    static bool AnyKeyOrTouch();
    static bool PointerHeld();
    // The pointer was pressed since the previous frame.
    static bool PointerWentDown();
    // This frame's text edits, in the order they were made.
    static const std::vector<TextEdit>& TextEdits();
    static Vec2 PointerPosition();
};

}  // namespace tabby
