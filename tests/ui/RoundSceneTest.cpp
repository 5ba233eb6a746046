/*
 * Checks that a round outlives the program run that played it and that an unreadable saved round
 * does not block a new one. PlayScene loads the scene in an engine of its own and returns a
 * snapshot, and that engine is gone when it returns. Two calls in a row therefore act as a
 * restart, with the save store as the link between them.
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

// Holds its maps and its list by value, so two rounds can be compared after their engines are
// gone.
struct RoundSnapshot {
    std::map<Coord, GridData> cells;
    std::map<int, BlockData> blocks;
    std::vector<TipBar> preview;
    int score = 0;
};

// Searches the roots in order, children included, and returns the first Game, or null if no root
// has one.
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
    // Must come before the return, because the local front end is destroyed ahead of the engine.
    engine.SetFrontEnd(nullptr);
    return snapshot;
}

TEST(RoundSceneTest, RoundIsResumedAfterTheProgramRestarts) {
    Screen::SetSize(1080, 1920);
    auto previous = AudioDevice::Install(std::make_unique<SilentAudio>());
    RegisterRoundScene();
    RoundSnapshot first = PlayScene();
    // Without this check two empty rounds would also compare as equal.
    EXPECT_FALSE(first.blocks.empty());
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
    PlayScene();
    for (const char* damaged : {"", "   ", "[]"}) {
        // Overwrites the saved round between two runs, as if the record had been damaged while the
        // program was closed. The last text is valid JSON but a list, so checking only that it
        // parses would not find the damage.
        SaveStore::Default().StoreRecord("game_data", damaged);
        RoundSnapshot next = PlayScene();
        EXPECT_FALSE(next.blocks.empty()) << '"' << damaged << '"';
        EXPECT_EQ(next.score, 0);
        // Kept in a variable because the iterator found below points into it.
        std::vector<std::string> keys = SaveStore::Default().Keys();
        // Earlier passes leave copies of their own, so the search goes from the end and takes the
        // last matching key, which must hold the text written in this pass.
        auto aside = std::find_if(keys.rbegin(), keys.rend(), [](const std::string& key) {
            return key.starts_with("game_data.broken-");
        });
        ASSERT_NE(aside, keys.rend());
        EXPECT_EQ(SaveStore::Default().LoadRecord(*aside), damaged);
    }
    AudioDevice::Install(std::move(previous));
}

}  // namespace
}  // namespace tabby
