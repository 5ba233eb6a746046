#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "app/BoardModel.h"
#include "app/GameSession.h"
#include "core/Block.h"
#include "core/Game.h"
#include "core/Grids.h"
#include "core/GridsBlockController.h"
#include "ui/scenes/RoundScene.h"

namespace tabby::test {
namespace {

std::vector<std::string> TableRows(const Grids& grids) {
    std::vector<std::string> rows;
    for (int y = 9; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < 8; ++x) {
            const GridState& cell = grids.gridStateContainer.GetState({x, y});
            row += cell.IsUse ? static_cast<char>('0' + cell.OwnBlock.Get()->Type) : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

// The bot ranks moves on its own copy of the board; on random boards with
// floating blocks, electric blocks and full rows, its falls and clears must
// end where the round's rules end.
TEST(ModelAgreementTest, ResolveEndsWhereTheRulesEnd) {
    RegisterRoundScene();
    GameSession session("Game", 1, 1080, 1920, 1.0f / 60.0f);
    Grids& grids = *session.GetGame().grids;
    Grids::BlockController& rules = *grids.blockController;
    ASSERT_TRUE(session.StepUntil(
        [&] { return session.GetGame().GetGameState() == GameState::Wait; }, 600));
    std::mt19937 draw(2024);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(draw); };
    int cleared = 0;
    for (int board = 0; board < 40; ++board) {
        SCOPED_TRACE(board);
        grids.Clear();
        session.Step();
        BoardModel model;
        for (int y = 0; y <= 8; ++y) {
            for (int x = pick(0, 2); x < 8;) {
                int length = std::min(pick(1, 4), 8 - x);
                int kind = pick(1, 7) == 7 ? Block::ELECTRIC_TYPE : pick(1, 5);
                rules.PutBlcoks(grids.GetBlockPrefab(kind, length), {x, y});
                model.Add(kind, length, {x, y});
                x += length + (pick(0, 3) == 0 ? 1 : 0);
            }
        }
        int rows = 0;
        for (;;) {
            rules.TryDownAll();
            MergeData md = rules.TryMergeAll();
            if (md.blockSet.Empty()) {
                break;
            }
            rows += md.mergeCount;
        }
        EXPECT_EQ(model.Resolve(), rows);
        EXPECT_EQ(model.Rows(), TableRows(grids));
        cleared += rows;
    }
    // The boards are dense enough that rows clear, many of them.
    EXPECT_GT(cleared, 40);
}

}  // namespace
}  // namespace tabby::test
