/*
 * Provides a view stack whose views write down what they are told. The fixture registers four
 * templates, each making a stretched view with a Recorder that appends to the fixture's trace.
 * Tests drive the stack and compare the lines returned by Take(), or search LogText() for errors.
 */
#pragma once

#include <any>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/SceneFixture.h"
#include "engine/base/Log.h"
#include "engine/scene/Templates.h"
#include "ui/views/IUIShowArgs.h"
#include "ui/views/ModMenu.h"
#include "ui/views/UIBehaviour.h"

namespace tabby {

// Writes every notification a view gets into a shared trace, as "A:show".
class Recorder : public UIBehaviour, public IUIShowArgs {
public:
    // The trace is borrowed, not owned, and has to outlive the recorder.
    Recorder(std::string name, std::vector<std::string>* trace)
        : _name(std::move(name)), _trace(trace) {}

    void OnUISpawned() override { Note("spawned"); }
    void OnUIDespawn() override { Note("despawn"); }
    void OnUIShow(const UIArgs& args) override { Note("show/" + std::to_string(args.size())); }
    // Only the first argument is noted, and it must be a std::string, otherwise std::any_cast
    // throws. Without arguments the line ends after the slash, as in "A:args/".
    void OnUIShowArgs(const UIArgs& args) override {
        Note("args/" + (args.empty() ? std::string() : std::any_cast<std::string>(args[0])));
    }
    void OnUIClose() override { Note("close"); }
    void OnUIPause(bool cover) override { Note(cover ? "pause/cover" : "pause/overlay"); }
    void OnUIResume(bool fromCover) override {
        Note(fromCover ? "resume/cover" : "resume/overlay");
    }

private:
    void Note(const std::string& what) { _trace->push_back(_name + ":" + what); }

    std::string _name;
    std::vector<std::string>* _trace;
};

// A main view stack on its own canvas, and view templates "Test/A" to "Test/D"
// whose root objects record their notifications.
class ViewStackFixture : public SceneFixture {
protected:
    ViewStackFixture() {
        Node* root = canvas->AddChild("ModMenu");
        root->Stretch();
        stackCanvas = root->AddComponent<Canvas>();
        stack = root->AddComponent<ModMenu>();
        for (const char* name : {"A", "B", "C", "D"}) {
            // Captures the fixture, so the template may be used only while this fixture lives. The
            // name is a pointer to a string literal and stays valid.
            Templates::Register(std::string("Test/") + name, [this, name](Node* parent) {
                Node* view = parent->AddChild(std::string("View") + name);
                view->Stretch();
                view->AddComponent<Recorder>(name, &trace);
                return view;
            });
        }
    }

    // The trace since the last call.
    std::vector<std::string> Take() { return std::exchange(trace, {}); }

    // Reads the whole log file as it stands, so callers search it for a message instead of
    // comparing all of it.
    static std::string LogText() {
        std::ifstream log(Log::FilePath());
        std::stringstream text;
        text << log.rdbuf();
        return text.str();
    }

    Canvas* stackCanvas = nullptr;
    ModMenu* stack = nullptr;
    std::vector<std::string> trace;
};

}  // namespace tabby
