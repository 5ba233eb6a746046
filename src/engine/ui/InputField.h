#pragma once

#include <string>

#include "engine/base/Object.h"
#include "engine/input/Input.h"
#include "engine/input/PointerHandlers.h"
#include "engine/scene/Component.h"

namespace tabby {

class Text;

// A one-line text box. A press on it takes the keyboard focus and a press
// anywhere else gives it up; only the focused field takes typed text. The caret
// stays at the end of the text: typed characters go in there and backspace
// erases the character before it. The limit counts characters (code points),
// not bytes, so no edit leaves half a character behind.
class InputField : public Component, public PointerDownHandler {
public:
    enum class ContentType { Standard, Password };

    // A password shows one of these per character.
    static constexpr char MASK = '*';
    static constexpr char CARET = '|';
    static constexpr double CARET_BLINK_SECONDS = 0.5;

    // --- Scene-assigned ----------------------------------------------------
    // Shows the text (or its mask) and the caret.
    Text* textComponent = nullptr;
    // Shown while the text is empty; may be null.
    Text* placeholder = nullptr;
    ContentType contentType = ContentType::Standard;
    // The most characters the field takes; 0 for no limit.
    int characterLimit = 0;

    const std::string& Content() const { return _content; }
    // Replaces the text, cut to the limit.
    void SetContent(std::string content);

    bool IsFocused() const { return Focused() == this; }
    // Takes the focus from whichever field has it.
    void Focus();
    // The field that takes typed text, or nullptr.
    static InputField* Focused();

    void OnPointerDown(const PointerEvent& event) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Runs after the frame's input step, so the press that focused a field
    // this frame is known by then.
    void Update() override;

private:
    void Apply(const Input::TextEdit& edit);
    void Refresh() const;

    std::string _content;
    double _focusedAt = 0;
    bool _pressedThisFrame = false;

    static inline Weak<InputField> _focused;
};

}  // namespace tabby
