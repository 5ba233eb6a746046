/*
 * Checks that a factory registered under a path builds its nodes below the parent passed to
 * Instantiate.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/EngineFixture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"

namespace tabby {
namespace {

using TemplatesTest = EngineFixture;

TEST_F(TemplatesTest, BuildUnderTheirParent) {
    Templates::Register("UI/Sample", [](Node* parent) {
        Node* root =
            parent != nullptr ? parent->AddChild("Sample") : Engine::Current().CreateRoot("Sample");
        root->AddChild("Label");
        return root;
    });
    Node* parent = engine.CreateRoot("parent");
    Node* made = Templates::Instantiate("UI/Sample", parent);
    EXPECT_EQ(made->Parent(), parent);
    EXPECT_NE(made->Find("Label"), nullptr);
    // An unknown path throws here, whereas Resources::Load answers null for an unregistered
    // template.
    EXPECT_THROW(Templates::Instantiate("UI/Missing", parent), std::out_of_range);
}

}  // namespace
}  // namespace tabby
