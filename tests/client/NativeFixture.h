/*
 * Gives a test an engine, a frame runner and a client whose platform calls are recorded, and puts
 * the earlier platform side back at the end.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "client/Client.h"
#include "client/RecordingPlatformSide.h"
#include "engine/loop/HeadlessFrontEnd.h"
#include "engine/loop/HeadlessRunner.h"
#include "engine/scene/Engine.h"
#include "platform/PlatformSide.h"

namespace tabby {

// A headless engine with a client in it and a recording platform side installed.
class NativeFixture : public ::testing::Test {
protected:
    NativeFixture() {
        engine.SetFrontEnd(&frontEnd);
        previous = PlatformSide::Install(std::make_unique<RecordingPlatformSide>());
        // A borrowed pointer: the installed side is owned by PlatformSide until the destructor
        // swaps it out.
        side = static_cast<RecordingPlatformSide*>(PlatformSide::Current());
        client = Client::Create();
    }
    ~NativeFixture() override {
        // Members die in reverse order, so frontEnd goes before engine and must be detached first.
        engine.SetFrontEnd(nullptr);
        PlatformSide::Install(std::move(previous));
    }

    Engine engine;
    HeadlessFrontEnd frontEnd;
    HeadlessRunner runner{engine};
    std::unique_ptr<PlatformSide> previous;
    RecordingPlatformSide* side = nullptr;
    Client* client = nullptr;
};

}  // namespace tabby
