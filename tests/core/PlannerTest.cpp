#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PlainBoard.h"
#include "core/Planner.h"

namespace tabby::test {
namespace {

// The two-pass board of the round's tests: the slide of (2, 1) to (3, 1)
// clears row 0 twice.
void LayOutTwoPass(PlainBoard& board) {
    board.Add(1, 3, {0, 0});
    board.Add(Block::ELECTRIC_TYPE, 2, {4, 0});
    board.Add(2, 2, {6, 0});
    board.Add(3, 2, {0, 1});
    board.Add(5, 1, {2, 1});
    board.Add(4, 1, {4, 1});
    board.Add(3, 2, {6, 1});
    board.Add(1, 4, {2, 2});
    for (int y = 2; y <= 4; ++y) {
        board.Add(5, 1, {7, y});
    }
}

TEST(PlannerTest, PrefersTheMostRowsThenTheLowestBoard) {
    PlainBoard twoPass;
    LayOutTwoPass(twoPass);
    const std::vector<std::string> before = twoPass.Rows();
    auto best = Planner::Best(twoPass.table);
    ASSERT_TRUE(best.has_value());
    EXPECT_EQ(best->from, (Coord{2, 1}));
    EXPECT_EQ(best->to, (Coord{3, 1}));
    EXPECT_EQ(best->rowsCleared, 2);
    // The bot plans on a copy: the board itself is untouched.
    EXPECT_EQ(twoPass.Rows(), before);

    // Nothing clears: the cat on top of (0, 0) must come down, whichever cat
    // moves for it; moving the lone cat at (5, 0) leaves the board as high.
    PlainBoard stacked;
    stacked.Add(1, 1, {0, 0});
    stacked.Add(2, 1, {0, 1});
    stacked.Add(3, 1, {5, 0});
    auto lower = Planner::Best(stacked.table);
    ASSERT_TRUE(lower.has_value());
    EXPECT_EQ(lower->rowsCleared, 0);
    EXPECT_EQ(lower->top, 0);
    EXPECT_EQ(lower->weight, 3);
    EXPECT_NE(lower->from, (Coord{5, 0}));
}

TEST(PlannerTest, NoMoveWhenNoBlockCanSlide) {
    PlainBoard empty;
    EXPECT_FALSE(Planner::Best(empty.table).has_value());
    PlainBoard full;
    full.Add(1, 4, {0, 0});
    full.Add(2, 4, {4, 0});
    EXPECT_FALSE(Planner::Best(full.table).has_value());
}

}  // namespace
}  // namespace tabby::test
