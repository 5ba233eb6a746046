/*
 * Checks that a node or its listed targets are switched by a bool query, registered under a name
 * and called on a component. The fixture registers two queries of Answers, and Switch() builds a
 * node that is evaluated as it becomes active. Results are read from the active flags and from the
 * log file.
 */
#include <gtest/gtest.h>

#include <string>

#include "ViewStackFixture.h"
#include "ui/views/ShowByFunc.h"

namespace tabby {

// Outside the anonymous namespace, so that its name in the log is plain.
class Answers : public Component {
public:
    bool yes = true;
    bool Yes() const { return yes; }
    // Returns a number on purpose, to reach the branch that rejects queries that are not bool.
    int Count() const { return 3; }
};

namespace {

class ShowByFuncTest : public ViewStackFixture {
protected:
    ShowByFuncTest() {
        ShowByFunc::Register("Yes", &Answers::Yes);
        ShowByFunc::Register("Count", &Answers::Count);
        answers = canvas->AddChild("Answers")->AddComponent<Answers>();
    }

    // A switch on a new node, made with these settings; returns its node.
    Node* Switch(const std::string& func, bool show, Node* target = nullptr) {
        Node* node = canvas->AddChild("Switch");
        // The component has to be fully set up before it is enabled, so the node stays inactive
        // until the last field is written.
        node->SetActive(false);
        auto* byFunc = node->AddComponent<ShowByFunc>();
        byFunc->InvokeTarget = answers;
        byFunc->FuncName = func;
        byFunc->Show = show;
        if (target != nullptr) {
            byFunc->Targets.push_back(target);
        }
        node->SetActive(true);
        return node;
    }

    Answers* answers = nullptr;
};

TEST_F(ShowByFuncTest, ShowsWhatTheQueryAnswers) {
    struct Case {
        bool answer;
        bool show;
        bool visible;
    };
    // The node is visible exactly when the answer equals the Show setting: answer false with show
    // false gives visible true.
    for (auto [answer, show, visible] : {Case{true, true, true}, Case{false, true, false},
                                         Case{true, false, false}, Case{false, false, true}}) {
        answers->yes = answer;
        EXPECT_EQ(Switch("Yes", show)->ActiveSelf(), visible) << answer << show;
        Node* target = canvas->AddChild("Target");
        // Starts in the opposite state, so the check passes only if the switch really changed the
        // target.
        target->SetActive(!visible);
        Node* own = Switch("Yes", show, target);
        EXPECT_EQ(target->ActiveSelf(), visible) << answer << show;
        EXPECT_TRUE(own->ActiveSelf()) << "with targets its own object is left alone";
    }
}

TEST_F(ShowByFuncTest, AnUnknownOrNonBoolQueryIsLoggedAndChangesNothing) {
    EXPECT_TRUE(Switch("Maybe", true)->ActiveSelf());
    EXPECT_NE(LogText().find("ShowByFunc: Answers.Maybe not found!"), std::string::npos);
    // If 3 were taken as true, Show = false would hide the node. Likewise a missing query taken as
    // false would hide the one above, so staying active proves that neither was evaluated.
    EXPECT_TRUE(Switch("Count", false)->ActiveSelf());
    EXPECT_NE(LogText().find("ShowByFunc: Answers.Count should return bool!"), std::string::npos);
}

}  // namespace
}  // namespace tabby
