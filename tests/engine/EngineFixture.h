#pragma once

#include <gtest/gtest.h>

#include "engine/loop/HeadlessRunner.h"
#include "engine/scene/Engine.h"

namespace tabby {

// A fresh engine stepped with fixed 1/60 s frames.
class EngineFixture : public ::testing::Test {
protected:
    Engine engine;
    HeadlessRunner runner{engine, 1.0f / 60.0f};
};

}  // namespace tabby
