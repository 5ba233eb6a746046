/*
 * Checks text fields from the user's side: a press gives a field the focus, and typed text and
 * backspaces then change that field alone. The fixture places two fields on a canvas, one of them
 * a password, and its helpers feed presses to the event system and text to the input, each
 * followed by a frame in which the fields react. The tests read both the stored content and the
 * drawn text, which can differ by the password mask and the caret. Lengths and erasures count
 * whole characters, not UTF-8 bytes.
 */
#include <string>

#include "engine/SceneFixture.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace tabby {
namespace {

// Two fields side by side on the canvas, typed into as the window would:
// presses through the event system, text and backspace through the input.
class InputFieldTest : public SceneFixture {
protected:
    InputFieldTest() {
        name = Field("Name", NAME_AT);
        password = Field("Password", PASSWORD_AT);
        password->contentType = InputField::ContentType::Password;
    }

    // Builds a field with separate child texts for its content and its placeholder, then runs a
    // frame so that the field is set up before a test uses it.
    InputField* Field(const char* label, Vec2 at) {
        Node* node = Box(canvas, label, at, {400, 100});
        auto* field = node->AddComponent<InputField>();
        field->textComponent = node->AddChild("Text")->AddComponent<Text>();
        field->placeholder = node->AddChild("Placeholder")->AddComponent<Text>();
        field->placeholder->SetContent(label);
        runner.Step();
        return field;
    }
    // The press goes to whatever lies at that point on the canvas, so a tap on empty space takes
    // the focus away.
    void Tap(Vec2 at) {
        EventSystem::PointerDown(At(at));
        EventSystem::PointerUp(At(at));
        runner.Step();
    }
    // Text waits in the input until the frame runs, which lets a test queue several edits and
    // apply them with a single step.
    void Type(const std::string& text) {
        Input::TypeText(text);
        runner.Step();
    }
    void Erase(int times = 1) {
        for (int i = 0; i < times; ++i) {
            Input::EraseText();
        }
        runner.Step();
    }
    // What the field draws, without the caret.
    static std::string Shown(const InputField* field) {
        std::string shown = field->textComponent->Content();
        if (!shown.empty() && shown.back() == InputField::CARET) {
            shown.pop_back();
        }
        return shown;
    }

    // The fields are 100 high and their positions 300 apart, so they do not overlap; NOWHERE lies
    // well below both.
    static constexpr Vec2 NAME_AT{0, 300};
    static constexpr Vec2 PASSWORD_AT{0, 0};
    static constexpr Vec2 NOWHERE{0, -600};
    InputField* name = nullptr;
    InputField* password = nullptr;
};

TEST_F(InputFieldTest, TypedTextGoesToTheFieldLastPressedAndNowhereAfterAPressElsewhere) {
    Type("lost");
    EXPECT_EQ(name->Content(), "") << "no field has the focus yet";

    Tap(NAME_AT);
    EXPECT_TRUE(name->IsFocused());
    Type("tab");
    Type("by");
    EXPECT_EQ(name->Content(), "tabby");

    Tap(PASSWORD_AT);
    EXPECT_FALSE(name->IsFocused());
    EXPECT_TRUE(password->IsFocused());
    Type("pw");
    EXPECT_EQ(name->Content(), "tabby");
    EXPECT_EQ(password->Content(), "pw");

    Tap(NOWHERE);
    EXPECT_EQ(InputField::Focused(), nullptr);
    // With no field focused, the typed text is dropped, and neither field changes.
    Type("x");
    EXPECT_EQ(password->Content(), "pw");
    EXPECT_EQ(name->Content(), "tabby");
}

TEST_F(InputFieldTest, BackspaceErasesWholeCharactersInTheOrderOfTheEdits) {
    Tap(NAME_AT);
    // The four characters take 1, 2, 3 and 4 bytes in UTF-8, so erasing by bytes would leave
    // broken text after the first backspace.
    Type("aé猫🐱");
    EXPECT_EQ(name->Content(), "aé猫🐱");
    struct Case {
        int erases;
        const char* left;
    };
    // The cases build on one another, each starting from what the last one left. The final case
    // erases three times with one character left, and the surplus erasures do nothing.
    for (const Case& c : {Case{1, "aé猫"}, Case{1, "aé"}, Case{1, "a"}, Case{3, ""}}) {
        Erase(c.erases);
        EXPECT_EQ(name->Content(), c.left);
        EXPECT_EQ(Shown(name), c.left);
    }
    // Order matters within one frame: erasing between the two texts gives ac, while erasing after
    // both would give ab.
    Input::TypeText("ab");
    Input::EraseText();
    Input::TypeText("c");
    runner.Step();
    EXPECT_EQ(name->Content(), "ac") << "edits of one frame apply in order";
}

TEST_F(InputFieldTest, APasswordShowsOneMaskPerCharacterAndTheCaretBlinks) {
    Tap(PASSWORD_AT);
    Type("pé猫");
    EXPECT_EQ(password->Content(), "pé猫");
    // Three characters in six bytes give three mask signs, followed by the visible caret.
    EXPECT_EQ(password->textComponent->Content(), "***|");
    runner.RunFor(static_cast<float>(InputField::CARET_BLINK_SECONDS));
    EXPECT_EQ(password->textComponent->Content(), "***") << "the caret blinks off";
    Erase();
    // Compared without the caret, so the check holds whichever phase of the blink the edit leaves
    // it in.
    EXPECT_EQ(Shown(password), "**");
    Tap(NOWHERE);
    EXPECT_EQ(password->textComponent->Content(), "**") << "no caret without the focus";
}

TEST_F(InputFieldTest, ThePlaceholderShowsWhileTheFieldIsEmpty) {
    EXPECT_TRUE(name->placeholder->GetNode()->ActiveSelf());
    Tap(NAME_AT);
    Type("a");
    EXPECT_FALSE(name->placeholder->GetNode()->ActiveSelf());
    Erase();
    EXPECT_TRUE(name->placeholder->GetNode()->ActiveSelf());
}

TEST_F(InputFieldTest, TheLimitCountsCharactersNotBytes) {
    name->characterLimit = 4;
    Tap(NAME_AT);
    Type("ab");
    // Two characters are already there, so two of these four fit and the rest is cut off. The
    // result has four characters but six bytes.
    Type("猫cde");
    EXPECT_EQ(name->Content(), "ab猫c");
    Type("f");
    EXPECT_EQ(name->Content(), "ab猫c");
    Erase();
    // Erasing c left three characters, so one of the two cats fits.
    Type("🐱🐱");
    EXPECT_EQ(name->Content(), "ab猫🐱");

    // The limit also applies to content set from code, which keeps its first four characters.
    name->SetContent("123456");
    EXPECT_EQ(name->Content(), "1234");
    name->SetContent("猫猫猫猫猫");
    EXPECT_EQ(name->Content(), "猫猫猫猫");
}

TEST_F(InputFieldTest, AFieldThatIsSwitchedOffGivesUpTheFocus) {
    Tap(NAME_AT);
    name->GetNode()->SetActive(false);
    EXPECT_EQ(InputField::Focused(), nullptr);
    // Text typed while the field is off is not saved up for later: the field is still empty after
    // it comes back and a frame has run.
    Type("x");
    name->GetNode()->SetActive(true);
    runner.Step();
    EXPECT_EQ(name->Content(), "");
}

}  // namespace
}  // namespace tabby
