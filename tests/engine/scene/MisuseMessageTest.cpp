/*
 * Makes calls the engine refuses and compares the exception text word for word, so that each
 * message keeps telling the caller what to do instead. Cases are listed as a label, a call and a
 * message; ExpectMessages runs each call through MessageOf and compares the results. Cases that
 * need no engine run in a plain test, the others on the engine fixture.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/EngineFixture.h"
#include "engine/draw/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Templates.h"
#include "engine/text/Culture.h"
#include "engine/time/Time.h"
#include "engine/ui/FlowGraph.h"

namespace tabby {
namespace {

// A use of the engine that it refuses, and the message that says what to do instead.
struct Misuse {
    // Printed when the messages differ, to tell which case of the list failed.
    const char* what;
    std::function<void()> call;
    std::string message;
};

// Catches std::logic_error and the types derived from it, such as std::invalid_argument; any other
// exception passes through and fails the test. When nothing is thrown the placeholder comes back,
// which matches no expected message, so a call that is wrongly accepted shows up as a difference.
std::string MessageOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::logic_error& e) {
        return e.what();
    }
    return "(nothing thrown)";
}

void ExpectMessages(const std::vector<Misuse>& misuses) {
    for (const Misuse& misuse : misuses) {
        EXPECT_EQ(MessageOf(misuse.call), misuse.message) << misuse.what;
    }
}

TEST(MisuseMessageTest, WithoutAnEngineTheClockAndTheSceneAskForOne) {
    // An engine left running would let both calls succeed, so the test stops here instead of
    // reporting misleading differences.
    ASSERT_FALSE(Engine::Exists());
    const std::string create =
        "create an Engine first (the program and each test fixture make one)";
    ExpectMessages({
        {"the engine", [] { Engine::Current(); }, "No engine is running: " + create},
        {"the time", [] { Time::DeltaTime(); },
         "The time was read with no engine running: " + create},
    });
}

using MisuseMessageSceneTest = EngineFixture;

TEST_F(MisuseMessageSceneTest, EachMisuseSaysWhatToDoInstead) {
    Node* root = engine.CreateRoot("Root");
    Node* child = root->AddChild("Child");
    Node* gone = engine.CreateRoot("Gone");
    // No frame is stepped after this, because the node's memory lasts only to the end of the frame
    // and a case below still calls a method on it.
    engine.Destroy(gone);
    FlowGraph* flow = root->AddComponent<FlowGraph>();
    flow->AddScreen("Main", nullptr);
    // The lambdas hold references to the local pointers; they run before this statement ends. The
    // texture case asks for 2 by 2 pixels, which need 2 * 2 * 4 = 16 bytes, and passes 4.
    ExpectMessages({
        {"a parent below the node", [&] { root->SetParent(child); },
         "The node Root cannot become a child of itself or of a node below it: detach that "
         "node first, or choose a parent outside it"},
        {"a destroyed node", [&] { gone->SetParent(root); },
         "The node Gone is not in the scene (destroyed, or not made by Engine::CreateRoot or "
         "Node::AddChild): make nodes through those, and keep a Weak<Node> to test before use"},
        {"an unknown scene", [] { Scenes::Load("Nowhere"); },
         "No scene is registered as Nowhere: register its builder with Scenes::Register before "
         "loading it"},
        {"an unknown template", [] { Templates::Instantiate("UI/Missing", nullptr); },
         "No template is registered as UI/Missing: register its factory with Templates::Register "
         "before building it (Templates::Has tells whether one is)"},
        {"an unknown screen", [&] { flow->GoTo("Shop"); },
         "The flow graph has no screen named Shop: add it with AddScreen before going to it"},
        {"a second screen of one name", [&] { flow->AddScreen("Main", nullptr); },
         "The flow graph has a screen named Main already: give each screen a name of its own"},
        {"too few pixels", [] { Texture::FromPixels(2, 2, {0, 0, 0, 0}); },
         "A texture needs a positive width and height and width * height * 4 bytes of pixels "
         "(RGBA, row by row): pass that many, or the size they were made for"},
    });
    // A copy of the name, so that it still holds the old value if the refused call were to change
    // the culture.
    std::string before = Culture::Current().name;
    std::string culture = MessageOf([] { Culture::SetCurrent("xx-XX"); });
    // The message goes on with a list of culture names; only its beginning and one later entry are
    // checked, so the rest of the list may change.
    EXPECT_TRUE(culture.starts_with("Unknown culture xx-XX: choose one of \"\", \"en-US\", "))
        << culture;
    EXPECT_NE(culture.find("\"de-DE\""), std::string::npos) << culture;
    EXPECT_EQ(Culture::Current().name, before);
}

}  // namespace
}  // namespace tabby
