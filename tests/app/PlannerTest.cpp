/*
 * Checks the board the bot plans on, and the planner's choice of move, on small boards set by
 * hand. Cells are {x, y} with column 0 at the left and row 0 at the bottom; a block is added by
 * kind, length and leftmost cell, and is known afterwards by the index Add returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/BoardModel.h"
#include "app/Planner.h"

namespace tabby::test {
namespace {

constexpr int ELECTRIC = BoardModel::ELECTRIC;

// Rows() lists the top row first, so the bottom rows are its last entries. `rows` must not exceed
// the height of the board.
std::vector<std::string> Bottom(const BoardModel& board, int rows) {
    std::vector<std::string> all = board.Rows();
    return {all.end() - rows, all.end()};
}

// The two-pass board of the round's tests: the slide of (2, 1) to (3, 1)
// clears row 0 twice.
BoardModel TwoPassBoard() {
    BoardModel board;
    board.Add(1, 3, {0, 0});
    board.Add(ELECTRIC, 2, {4, 0});
    board.Add(2, 2, {6, 0});
    board.Add(3, 2, {0, 1});
    board.Add(5, 1, {2, 1});
    board.Add(4, 1, {4, 1});
    board.Add(3, 2, {6, 1});
    board.Add(1, 4, {2, 2});
    for (int y = 2; y <= 4; ++y) {
        board.Add(5, 1, {7, y});
    }
    return board;
}

TEST(BoardModelTest, ResolvesFallsClearsAndTheElectricStrike) {
    BoardModel board = TwoPassBoard();
    int z = board.BlockAt({2, 1});
    board.Slide(z, 3);
    // The slid cat drops into the gap at (3, 0) and row 0 clears with the electric block in it.
    // The second clear needs the strike to take the cat at (4, 1) too: only then can the long cat
    // over columns 2 to 5 land between the pairs at 0-1 and 6-7.
    EXPECT_EQ(board.Resolve(), 2);
    EXPECT_EQ(Bottom(board, 4),
              (std::vector<std::string>{"........", ".......5", ".......5", ".......5"}));
}

TEST(BoardModelTest, SlidesStopAtTheNeighboursAndTheEdges) {
    BoardModel board;
    int left = board.Add(1, 1, {0, 3});
    int middle = board.Add(2, 2, {3, 3});
    board.Add(3, 1, {7, 3});
    EXPECT_EQ(board.Slides(left), (std::vector<int>{1, 2}));
    // Targets are columns for the left cell, without the present one. Two cells long, the middle
    // cat may start at 5 at most, covering 5 and 6 beside the cat at 7.
    EXPECT_EQ(board.Slides(middle), (std::vector<int>{1, 2, 4, 5}));
    int alone = board.Add(4, 4, {4, 0});
    EXPECT_EQ(board.Slides(alone), (std::vector<int>{0, 1, 2, 3}));
}

TEST(BoardModelTest, ABlockFallsAtMostEightRowsAPass) {
    BoardModel board;
    board.Add(1, 1, {0, 8});
    board.Add(2, 1, {1, 9});
    // Both fall eight rows: 8 to 0 and 9 to 1. Nothing clears, so no further pass follows and the
    // second cat stays at row 1 above an empty cell.
    EXPECT_EQ(board.Resolve(), 0);
    EXPECT_EQ(board.BlockAt({0, 0}), 0);
    EXPECT_EQ(board.BlockAt({1, 1}), 1);
    EXPECT_EQ(board.Top(), 1);
}

TEST(PlannerTest, PrefersTheMostRowsThenTheLowestBoard) {
    auto best = Planner::Best(TwoPassBoard());
    ASSERT_TRUE(best.has_value());
    EXPECT_EQ(best->from, (Coord{2, 1}));
    EXPECT_EQ(best->to, (Coord{3, 1}));
    EXPECT_EQ(best->rowsCleared, 2);

    // Nothing clears: the cat on top of (0, 0) must come down, whichever cat
    // moves for it; moving the lone cat at (5, 0) leaves the board as high.
    BoardModel stacked;
    stacked.Add(1, 1, {0, 0});
    stacked.Add(2, 1, {0, 1});
    stacked.Add(3, 1, {5, 0});
    auto lower = Planner::Best(stacked);
    ASSERT_TRUE(lower.has_value());
    EXPECT_EQ(lower->rowsCleared, 0);
    // Top is the highest row in use: 0 means that all three cats ended on the floor.
    EXPECT_EQ(lower->top, 0);
    EXPECT_EQ(lower->weight, 3);
    EXPECT_NE(lower->from, (Coord{5, 0}));
}

TEST(PlannerTest, NoMoveOnAnEmptyBoard) {
    EXPECT_FALSE(Planner::Best(BoardModel()).has_value());
}

}  // namespace
}  // namespace tabby::test
