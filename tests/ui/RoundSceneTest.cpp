/*
 * Plays the scene "Game" from start to finish of an engine's life and checks what outlasts it. Two
 * tests run the scene several times through PlayScene, where each run has its own engine and only
 * the save store links one run to the next. The last test keeps a single engine running for many
 * simulated minutes and counts nodes to catch a slow build-up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Game.h"
#include "core/NextTip.h"
#include "data/PublicDataController.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/SilentAudio.h"
#include "engine/loop/HeadlessFrontEnd.h"
#include "engine/loop/HeadlessRunner.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Screen.h"
#include "engine/store/SaveStore.h"
#include "ui/scenes/RoundScene.h"

namespace tabby {
namespace {

// Holds copies, not pointers into the game, because the engine that owned the data is gone by the
// time two snapshots are compared.
struct RoundSnapshot {
    std::map<Coord, GridData> cells;
    std::map<int, BlockData> blocks;
    std::vector<TipBar> preview;
    int score = 0;
};

// Returns null when no root holds a Game; the callers here use the result unchecked, so the scene
// must be loaded first.
Game* FindGame(Engine& engine) {
    for (Node* root : engine.Roots()) {
        if (Game* game = root->GetComponentInChildren<Game>()) {
            return game;
        }
    }
    return nullptr;
}

// Runs the scene "Game" in a fresh engine until the round takes moves.
RoundSnapshot PlayScene() {
    Engine engine;
    HeadlessFrontEnd frontEnd;
    engine.SetFrontEnd(&frontEnd);
    Scenes::Load("Game");
    Game* game = FindGame(engine);
    HeadlessRunner runner(engine);
    EXPECT_TRUE(runner.RunUntil([game] { return game->GetGameState() == GameState::Wait; }, 600));
    runner.Run(2);
    game->Data.UpdateBlockIndexMap();
    RoundSnapshot snapshot{game->Data.GetGridDatas(), game->Data.GetBlockDatas(),
                           game->nextTip->Config(), game->Data.Score};
    // The front end was declared after the engine and is destroyed before it, so it has to be
    // detached first.
    engine.SetFrontEnd(nullptr);
    return snapshot;
}

TEST(RoundSceneTest, RoundIsResumedAfterTheProgramRestarts) {
    Screen::SetSize(1080, 1920);
    auto previous = AudioDevice::Install(std::make_unique<SilentAudio>());
    RegisterRoundScene();
    RoundSnapshot first = PlayScene();
    // Two empty boards would also compare equal, so the first round must have blocks for the
    // comparisons below to mean anything.
    EXPECT_FALSE(first.blocks.empty());
    // This run has a new engine and a new Game, so a match with the first can only come through
    // what was saved.
    RoundSnapshot second = PlayScene();
    EXPECT_EQ(second.cells, first.cells);
    EXPECT_EQ(second.blocks, first.blocks);
    EXPECT_EQ(second.preview, first.preview);
    EXPECT_EQ(second.score, first.score);
    AudioDevice::Install(std::move(previous));
}

TEST(RoundSceneTest, ADamagedSavedRoundIsKeptAsideAndANewRoundStarts) {
    Screen::SetSize(1080, 1920);
    auto previous = AudioDevice::Install(std::make_unique<SilentAudio>());
    RegisterRoundScene();
    // Leaves an ordinary saved round behind, which the loop then overwrites.
    PlayScene();
    for (const char* damaged : {"", "   ", "[]"}) {
        // Each pass writes over the record left by the run before it, so the scene meets damaged
        // text each time.
        SaveStore::Default().StoreRecord("game_data", damaged);
        RoundSnapshot next = PlayScene();
        EXPECT_FALSE(next.blocks.empty()) << '"' << damaged << '"';
        EXPECT_EQ(next.score, 0);
        std::vector<std::string> keys = SaveStore::Default().Keys();
        // Earlier passes leave their own records under this prefix, so the search goes from the
        // end of the key list to reach the latest. It relies on newer keys being listed after
        // older ones.
        auto aside = std::find_if(keys.rbegin(), keys.rend(), [](const std::string& key) {
            return key.starts_with("game_data.broken-");
        });
        ASSERT_NE(aside, keys.rend());
        EXPECT_EQ(SaveStore::Default().LoadRecord(*aside), damaged);
    }
    AudioDevice::Install(std::move(previous));
}

size_t CountNodes(const Node& node, const std::string& name) {
    // An empty name matches any node, which turns the same walk into a count of the whole tree,
    // the starting node included.
    size_t count = name.empty() || node.Name() == name ? 1 : 0;
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        count += CountNodes(*node.Child(i), name);
    }
    return count;
}

size_t CountNodes(Engine& engine, const std::string& name = "") {
    size_t count = 0;
    for (const Node* root : engine.Roots()) {
        count += CountNodes(*root, name);
    }
    return count;
}

// Nobody plays: every 90 s the board asks for its idle advertisement, and
// whatever that opens must not pile up over a long round.
TEST(RoundSceneTest, ARoundLeftAloneKeepsAsManyNodesAsItHadAfterItsFirstIdleAdvertisement) {
    Screen::SetSize(1080, 1920);
    auto previous = AudioDevice::Install(std::make_unique<SilentAudio>());
    RegisterRoundScene();
    Engine engine;
    // The test looks at nodes and tweens only, so the 700 simulated seconds run without drawing.
    HeadlessFrontEnd undrawn(HeadlessFrontEnd::Drawing::None);
    engine.SetFrontEnd(&undrawn);
    Scenes::Load("Game");
    Game* game = FindGame(engine);
    HeadlessRunner runner(engine);
    ASSERT_TRUE(runner.RunUntil([game] { return game->GetGameState() == GameState::Wait; }, 600));
    EXPECT_EQ(CountNodes(engine, "TestAd"), 0u);
    runner.RunFor(100);
    ASSERT_EQ(CountNodes(engine, "TestAd"), 1u) << "no idle advertisement after 100 s";
    // The baseline is taken after the first advertisement, so the nodes it adds are already
    // counted.
    size_t nodes = CountNodes(engine);
    // Ten minutes leave room for about six more requests at 90 s apart. If each added a node, both
    // counts below would grow.
    runner.RunFor(10 * 60);
    EXPECT_EQ(CountNodes(engine, "TestAd"), 1u);
    EXPECT_EQ(CountNodes(engine), nodes);
    // Tweens are counted apart from nodes, since one that never ends would not show in the node
    // count.
    EXPECT_EQ(engine.GetTweens().Count(), 0u);
    engine.SetFrontEnd(nullptr);
    AudioDevice::Install(std::move(previous));
}

}  // namespace
}  // namespace tabby
