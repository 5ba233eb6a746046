#pragma once

#include <gtest/gtest.h>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/HeadlessFrontEnd.h"
#include "engine/HeadlessRunner.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Screen.h"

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
