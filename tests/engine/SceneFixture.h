#pragma once

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/loop/HeadlessFrontEnd.h"
#include "engine/loop/HeadlessRunner.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

namespace tabby {

// An engine with a root canvas over a design-sized screen, stepped headless.
class SceneFixture : public ::testing::Test {
protected:
    SceneFixture() {
        Screen::SetSize(1080, 1920);
        EventSystem::Reset();
        Input::Reset();
        engine.SetFrontEnd(&frontEnd);
        canvas = engine.CreateRoot("Canvas");
        canvas->AddComponent<Canvas>();
    }
    ~SceneFixture() override { engine.SetFrontEnd(nullptr); }

    // A child with an image, its centre at `center` in canvas units from the
    // canvas centre.
    Node* Box(Node* parent, const char* name, Vec2 center, Vec2 size) {
        Node* node = parent->AddChild(name);
        node->SetSize(size);
        node->SetAnchoredPosition(center);
        node->AddComponent<Image>();
        return node;
    }
    // The screen point of a canvas point given from the canvas centre.
    static Vec2 At(Vec2 fromCenter) {
        return (Screen::CanvasSize() / 2 + fromCenter) * Screen::Scale();
    }

    Engine engine;
    HeadlessFrontEnd frontEnd;
    HeadlessRunner runner{engine};
    Node* canvas = nullptr;
};

}  // namespace tabby
