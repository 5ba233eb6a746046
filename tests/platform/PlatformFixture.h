#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Paths.h"
#include "engine/input/Input.h"
#include "engine/loop/HeadlessFrontEnd.h"
#include "engine/loop/HeadlessRunner.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Screen.h"
#include "engine/ui/EventSystem.h"
#include "json/JObject.h"
#include "platform/DesktopPlatformSide.h"
#include "platform/PlatformDelegate.h"

namespace tabby {

// Remembers what the platform side answered.
class RecordingDelegate : public PlatformDelegate {
public:
    struct Answer {
        int id;
        std::shared_ptr<JObject> content;
    };
    void onCallback(int id, std::string content) override {
        answers.push_back({id, JObject::Parse(content)});
    }
    void onEvent(std::string evt, std::string content) override {
        events.emplace_back(std::move(evt), std::move(content));
    }
    // The content of the one answer to `id`; fails the test when there is not
    // exactly one.
    std::shared_ptr<JObject> Only(int id) const {
        std::shared_ptr<JObject> found;
        int count = 0;
        for (const Answer& answer : answers) {
            if (answer.id == id) {
                found = answer.content;
                ++count;
            }
        }
        EXPECT_EQ(count, 1) << "answers to callback " << id;
        return found != nullptr ? found : std::make_shared<JObject>();
    }

    std::vector<Answer> answers;
    std::vector<std::pair<std::string, std::string>> events;
};

// The desktop platform side with a recording delegate, in a headless scene over a
// design-sized screen, keeping its files in a fresh directory of its own.
class PlatformFixture : public ::testing::Test {
protected:
    PlatformFixture() {
        Screen::SetSize(1080, 1920);
        EventSystem::Reset();
        Input::Reset();
        engine.SetFrontEnd(&frontEnd);
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        side.Call("setCallback", {delegate});
    }
    ~PlatformFixture() override { engine.SetFrontEnd(nullptr); }

    // The node at `path` under any root; null when there is none.
    Node* Find(const std::string& path) const {
        for (Node* root : engine.Roots()) {
            if (Node* found = root->Find(path)) {
                return found;
            }
        }
        return nullptr;
    }
    // Presses and releases the pointer over the node's centre, as a player would.
    void Tap(const std::string& path) {
        Node* node = Find(path);
        ASSERT_NE(node, nullptr) << path;
        Vec2 at = Camera::Main().WorldToScreenPoint(node->Position());
        EventSystem::PointerDown(at);
        EventSystem::PointerUp(at);
    }
    void RunFor(double seconds) { runner.RunFor(seconds); }

    Engine engine;
    HeadlessFrontEnd frontEnd;
    HeadlessRunner runner{engine};
    std::filesystem::path dataDir = Paths::DataDir() / "platform";
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    DesktopPlatformSide side{dataDir};
};

}  // namespace tabby
