/*
 * Gives a test an engine whose front end is an offscreen screen, so that stepping the runner draws
 * frames whose pixels can be read back.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/loop/HeadlessRunner.h"
#include "engine/scene/Engine.h"
#include "engine/sdl/SdlOffscreen.h"
#include "engine/sdl/SdlSystem.h"
#include "engine/ui/Canvas.h"

namespace tabby {

// SDL without a display: a software renderer drawing a small screen.
class SdlFixture : public ::testing::Test {
protected:
    explicit SdlFixture(int width = 540, int height = 960)
        : sdl(SdlSystem::Open(SdlSystem::Use::Offscreen)),
          offscreen(SdlOffscreen::Open(width, height)) {
        engine.SetFrontEnd(offscreen.get());
    }
    // The screen is declared after the engine and so is destroyed first; the engine must let go of
    // it before that.
    ~SdlFixture() override { engine.SetFrontEnd(nullptr); }

    // Each call creates another root, so a test should keep the returned node.
    Node* Canvas() {
        Node* root = engine.CreateRoot("Canvas");
        root->AddComponent<tabby::Canvas>();
        return root;
    }
    static unsigned Red(std::uint32_t argb) { return (argb >> 16) & 0xFF; }
    static unsigned Green(std::uint32_t argb) { return (argb >> 8) & 0xFF; }
    static unsigned Blue(std::uint32_t argb) { return argb & 0xFF; }

    std::unique_ptr<SdlSystem> sdl;
    Engine engine;
    std::unique_ptr<SdlOffscreen> offscreen;
    HeadlessRunner runner{engine};
};

}  // namespace tabby
