/*
 * Edits UTF-8 text and shows it through a text component. All fields share one weak reference to
 * the focused field; Update applies the frame's edits to that field, and Refresh rebuilds the
 * shown string from content, mask and caret. Limits and erasing count code points, so no character
 * is cut between its bytes.
 */
#include "engine/ui/InputField.h"

#include <cmath>
#include <cstddef>
#include <utility>

#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"

namespace tabby {

namespace {

bool ContinuationByte(char c) {
    // In UTF-8 each byte after a character's first has 10 as its top bits, so a two-byte letter
    // counts once.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

int CodePoints(const std::string& text) {
    int count = 0;
    for (char c : text) {
        count += ContinuationByte(c) ? 0 : 1;
    }
    return count;
}

// The byte length of the first `count` characters of `text`.
size_t PrefixBytes(const std::string& text, int count) {
    size_t end = 0;
    for (int i = 0; i < count && end < text.size(); ++i) {
        ++end;
        while (end < text.size() && ContinuationByte(text[end])) {
            ++end;
        }
    }
    return end;
}

}  // namespace

void InputField::SetContent(std::string content) {
    _content = std::move(content);
    // A limit of 0 or less means no limit.
    if (characterLimit > 0) {
        _content.resize(PrefixBytes(_content, characterLimit));
    }
    Refresh();
}

void InputField::Focus() {
    InputField* previous = Focused();
    _focused = this;
    _focusedAt = Time::UnscaledSeconds();
    // Redrawn only after the focus has moved, so the previous field loses its caret.
    if (previous != nullptr && previous != this) {
        previous->Refresh();
    }
    Refresh();
}

InputField* InputField::Focused() {
    return _focused.Get();
}

void InputField::OnPointerDown(const PointerEvent& /*event*/) {
    // Tells Update that this press was on the field itself; otherwise it would drop the focus just
    // gained.
    _pressedThisFrame = true;
    Focus();
}

void InputField::OnEnable() {
    Refresh();
}

void InputField::OnDisable() {
    if (IsFocused()) {
        _focused = nullptr;
    }
    _pressedThisFrame = false;
}

void InputField::Update() {
    bool pressedHere = std::exchange(_pressedThisFrame, false);
    if (!IsFocused()) {
        return;
    }
    // A press elsewhere ends the focus, and that frame's edits are not applied here.
    if (Input::PointerWentDown() && !pressedHere) {
        _focused = nullptr;
    } else {
        for (const Input::TextEdit& edit : Input::TextEdits()) {
            Apply(edit);
        }
    }
    Refresh();
}

void InputField::Apply(const Input::TextEdit& edit) {
    if (edit.Erases()) {
        size_t end = _content.size();
        // Steps back to the last character's first byte, which the resize then removes too; empty
        // content stays empty.
        while (end > 0 && ContinuationByte(_content[end - 1])) {
            --end;
        }
        _content.resize(end > 0 ? end - 1 : 0);
        return;
    }
    // With a limit of 5 and 4 characters present, entering abc adds only a. Negative room adds
    // nothing.
    int room = characterLimit > 0 ? characterLimit - CodePoints(_content) : CodePoints(edit.text);
    _content += edit.text.substr(0, PrefixBytes(edit.text, room));
}

void InputField::Refresh() const {
    if (placeholder != nullptr) {
        placeholder->GetNode()->SetActive(_content.empty());
    }
    if (textComponent == nullptr) {
        return;
    }
    std::string shown = contentType == ContentType::Password
                            ? std::string(static_cast<size_t>(CodePoints(_content)), MASK)
                            : _content;
    double sinceFocus = Time::UnscaledSeconds() - _focusedAt;
    // The caret shows in the first half of each blink period, counted from the focus, so it
    // appears at once.
    if (IsFocused() && std::fmod(sinceFocus, 2 * CARET_BLINK_SECONDS) < CARET_BLINK_SECONDS) {
        shown += CARET;
    }
    textComponent->SetContent(std::move(shown));
}

}  // namespace tabby
