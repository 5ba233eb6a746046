/*
 * Checks the board rules on a PlainBoard, a bare cell table whose blocks need no scene. Tests lay
 * out blocks by kind, length and head, call a rule and compare its result or the table's text
 * rows. Cells are (x, y) on 8 columns and 10 rows with y counted from the bottom, while text rows
 * run top first. Falling and clearing are separate rules, so a whole turn alternates them until a
 * clear finds nothing, as Resolve does.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlainBoard.h"
#include "data/GameError.h"

namespace tabby::test {
namespace {

using Move = BoardRules::Move;
using Rows = std::vector<std::string>;

// Falls and clears until nothing changes; the rows cleared.
int Resolve(BoardRules& rules) {
    int rows = 0;
    // The comma operator puts the fall before the clear in each pass, so blocks that lost their
    // support are down before rows are judged.
    for (BoardRules::Clearing c = (rules.FallAll(), rules.ClearFullRows()); !c.Empty();
         c = (rules.FallAll(), rules.ClearFullRows())) {
        rows += c.rows;
    }
    return rows;
}

TEST(BoardRulesTest, PlacingNeedsFreeCellsOnTheBoard) {
    PlainBoard board;
    board.Add(1, 3, {2, 4});
    struct Case {
        Coord head;
        int length;
        bool fits;
    };
    // A block covers head.x to head.x + length - 1. With cells 2 to 4 of row 4 taken, length 2
    // fits at x = 0 but hits cell 2 from x = 1; length 3 at x = 6 would need column 8, past the
    // last column 7.
    for (Case c : {Case{{5, 4}, 3, true}, Case{{4, 4}, 1, false}, Case{{0, 4}, 2, true},
                   Case{{1, 4}, 2, false}, Case{{6, 0}, 3, false}, Case{{-1, 3}, 1, false},
                   Case{{0, -1}, 1, false}, Case{{0, 10}, 1, false}, Case{{0, 9}, 4, true}}) {
        EXPECT_EQ(board.rules.CanPut(c.head, c.length), c.fits)
            << c.head.ToString() << " " << c.length;
    }
    EXPECT_EQ(board.rules.HeadOf({4, 4}), (Coord{2, 4}));
    EXPECT_EQ(board.rules.HeadOf({7, 4}), (Coord{7, 4}));
    // Lifting by the middle cell must free all three cells. Text row 5 is y = 9 - 5 = 4.
    board.rules.Lift({3, 4});
    EXPECT_EQ(board.Rows()[5], "........");
}

TEST(BoardRulesTest, TheTableReadsAsRowsTopFirstWithEachBlocksKind) {
    PlainBoard board;
    board.Add(3, 2, {0, 0});
    board.Add(5, 4, {4, 1});
    board.Add(1, 1, {7, 9});
    const Rows all = board.table.Rows();
    ASSERT_EQ(all.size(), 10u);
    EXPECT_EQ(all.front(), ".......1");
    EXPECT_EQ(all[5], "........");
    EXPECT_EQ(board.table.Rows(1), (Rows{"....5555", "33......"}));
    // A cell marked free reads free whatever owner it still names.
    board.table.GetState({7, 9}).IsUse = false;
    EXPECT_EQ(board.table.Rows().front(), "........");
}

TEST(BoardRulesTest, SlidesStopAtTheNeighboursAndTheEdges) {
    PlainBoard board;
    board.Add(1, 1, {0, 3});
    board.Add(2, 2, {3, 3});
    board.Add(3, 1, {7, 3});
    EXPECT_EQ(board.rules.Slides({0, 3}), (std::vector<int>{1, 2}));
    // Slides lists possible heads without the current one, 3. FreeSpan gives cells, the block's
    // own included: a block of 2 within cells 1 to 6 can have its head at 1 to 5.
    EXPECT_EQ(board.rules.Slides({4, 3}), (std::vector<int>{1, 2, 4, 5}));
    EXPECT_EQ(board.rules.FreeSpan({4, 3}), (BoardRules::Span{1, 6}));
    EXPECT_EQ(board.rules.FreeSpan({1, 3}), std::nullopt);
    board.Add(4, 4, {4, 0});
    EXPECT_EQ(board.rules.Slides({5, 0}), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(board.rules.FreeSpan({5, 0}), (BoardRules::Span{0, 7}));
}

// A used row with a gap has a block beside that gap, so one free cell in a used row is enough; an
// empty row has nothing to move.
TEST(BoardRulesTest, SomeBlockCanSlideUnlessEveryUsedRowIsFull) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, Coord>> blocks;  // length, head
        bool canSlide;
    };
    const Case cases[] = {
        {"empty board", {}, false},
        {"one full row", {{4, {0, 0}}, {4, {4, 0}}}, false},
        {"two full rows",
         {{3, {0, 0}},
          {2, {3, 0}},
          {1, {5, 0}},
          {2, {6, 0}},
          {2, {0, 1}},
          {4, {2, 1}},
          {2, {6, 1}}},
         false},
        {"full row under a row with a gap", {{4, {0, 0}}, {4, {4, 0}}, {4, {0, 1}}}, true},
        {"gap at the left edge", {{3, {1, 2}}, {4, {4, 2}}}, true},
        {"gap in the middle", {{1, {0, 5}}, {3, {2, 5}}, {3, {5, 5}}}, true},
    };
    for (const Case& c : cases) {
        PlainBoard board;
        for (auto [length, head] : c.blocks) {
            board.Add(1, length, head);
        }
        EXPECT_EQ(board.rules.CanAnyBlockSlide(), c.canSlide) << c.name;
    }
}

TEST(BoardRulesTest, SlideMovesTheBlockFromAnyOfItsCells) {
    PlainBoard board;
    Block* a = board.Add(1, 2, {0, 0});
    board.Add(2, 1, {3, 0});
    // The first argument may be any cell of the block, but the second is the new head. The old and
    // new places share cell 1, which must not count as an obstacle.
    EXPECT_EQ(board.rules.Slide({1, 0}, {1, 0}), (Move{a, {0, 0}, {1, 0}}));
    EXPECT_EQ(board.Bottom(1), (Rows{".112...."}));
}

TEST(BoardRulesTest, FallsGoBottomFirstAndAtMostEightRows) {
    PlainBoard board;
    Block* low = board.Add(1, 2, {4, 3});
    Block* high = board.Add(2, 1, {5, 6});
    Block* top = board.Add(3, 1, {0, 9});
    // A fall is capped at 8 rows, so top stops at row 9 - 8 = 1 although row 0 is free below it.
    // Going bottom first, low is already in row 0 when high comes down, so high lands in row 1.
    std::vector<Move> moves = board.rules.FallAll();
    // The upper block lands on the lower one in the same pass.
    EXPECT_EQ(moves, (std::vector<Move>{
                         {low, {4, 3}, {4, 0}}, {high, {5, 6}, {5, 1}}, {top, {0, 9}, {0, 1}}}));
    EXPECT_EQ(board.rules.Fall({0, 1}), (Move{top, {0, 1}, {0, 0}}));
    EXPECT_EQ(board.rules.Fall({0, 0}), std::nullopt);
    EXPECT_EQ(board.rules.Fall({6, 6}), std::nullopt);
}

TEST(BoardRulesTest, RisingLiftsEveryRowTopFirst) {
    PlainBoard board;
    Block* a = board.Add(1, 2, {0, 0});
    Block* b = board.Add(2, 1, {1, 1});
    // b stands over a's second cell, so it has to rise first; otherwise a would find (1, 1) taken.
    EXPECT_EQ(board.rules.RiseAll(), (std::vector<Move>{{b, {1, 1}, {1, 2}}, {a, {0, 0}, {0, 1}}}));
    EXPECT_EQ(board.rules.TopPos(), 2);
    EXPECT_FALSE(board.rules.IsRowUsed(0));
    EXPECT_THROW(board.rules.Rise({5, 5}), GameError);
}

// The slide of (2, 1) to (3, 1) lets the 4 above fall into row 1, whose
// electric block then clears row 0 with its neighbours; the second pass
// clears the rest.
TEST(BoardRulesTest, TwoPassTurnWithAnElectricStrike) {
    PlainBoard board;
    board.Add(1, 3, {0, 0});
    Block* electric = board.Add(Block::ELECTRIC_TYPE, 2, {4, 0});
    board.Add(2, 2, {6, 0});
    board.Add(3, 2, {0, 1});
    board.Add(5, 1, {2, 1});
    Block* above = board.Add(4, 1, {4, 1});
    board.Add(3, 2, {6, 1});
    board.Add(1, 4, {2, 2});
    for (int y = 2; y <= 4; ++y) {
        board.Add(5, 1, {7, y});
    }
    // The moved 5 drops into the gap at (3, 0) and fills row 0. The strike also removes the 4 at
    // (4, 1), which held up the four-cell block of row 2; that block then lands between the two 3s
    // as 33111133, the second full row.
    board.rules.Slide({2, 1}, {3, 1});
    EXPECT_EQ(Resolve(board.rules), 2);
    EXPECT_EQ(board.Bottom(4), (Rows{"........", ".......5", ".......5", ".......5"}));

    // The strike in detail, on the same row 0.
    PlainBoard one;
    Block* left = one.Add(1, 3, {0, 0});
    electric = one.Add(Block::ELECTRIC_TYPE, 2, {3, 0});
    Block* right = one.Add(2, 3, {5, 0});
    above = one.Add(4, 1, {4, 1});
    Block* aside = one.Add(3, 1, {6, 1});
    BoardRules::Clearing clearing = one.rules.ClearFullRows();
    EXPECT_EQ(clearing.rows, 1);
    // The full row's blocks come from left to right. The struck list has the electric block's
    // neighbours and then the block itself, so left and right appear in both lists.
    EXPECT_EQ(clearing.cleared, (std::vector<Block*>{left, electric, right}));
    EXPECT_EQ(clearing.struck, (std::vector<Block*>{left, right, above, electric}));
    EXPECT_EQ(clearing.strikes.size(), 3u);
    EXPECT_EQ(clearing.strikes[2], (BoardRules::Strike{electric, above}));
    // The struck block outside the full row goes too; the one beside it stays.
    EXPECT_EQ(one.Bottom(2), (Rows{"......3.", "........"}));
    EXPECT_EQ(one.rules.GetBlock({6, 1}), aside);
}

TEST(BoardRulesTest, ElectricBlockOutsideAFullRowStrikesNothing) {
    PlainBoard board;
    board.Add(Block::ELECTRIC_TYPE, 2, {0, 1});
    // Row 0 is filled from cell 0 to 6, one short of full, so nothing sets off the electric block
    // above it.
    board.Add(1, 4, {0, 0});
    board.Add(2, 3, {4, 0});
    EXPECT_TRUE(board.rules.ClearFullRows().Empty());
    EXPECT_EQ(board.rules.TopPos(), 1);
}

TEST(BoardRulesTest, ClearRowFreesEveryCellAndNamesItsBlocksOnce) {
    PlainBoard board;
    Block* a = board.Add(1, 3, {1, 5});
    Block* b = board.Add(2, 1, {6, 5});
    // ClearRow does not need a full row. Block a covers three cells but is listed once, and a
    // second call on the freed row returns an empty list.
    EXPECT_EQ(board.rules.ClearRow(5), (std::vector<Block*>{a, b}));
    EXPECT_FALSE(board.rules.IsRowUsed(5));
    EXPECT_TRUE(board.rules.ClearRow(5).empty());
}

TEST(BoardRulesTest, ToolsRemoveSplitAndReplaceBlocks) {
    PlainBoard board;
    Block* gone = board.Add(1, 2, {0, 0});
    Block* split = board.Add(2, 4, {2, 0});
    Block* kind = board.Add(3, 2, {6, 0});

    EXPECT_EQ(board.rules.Remove(*gone), (Coord{0, 0}));
    EXPECT_EQ(board.rules.Remove(*gone), Coord::Invalid);
    EXPECT_EQ(board.Bottom(1), (Rows{"..222233"}));

    Block* one = board.Spare(2, 1);
    Block* two = board.Spare(2, 2);
    Block* three = board.Spare(2, 1);
    // Pieces are laid from the old head in the given order: lengths 1, 2 and 1 fill cell 2, cells
    // 3 to 4 and cell 5. They must add up to the old length, 4.
    EXPECT_EQ(board.rules.Split({4, 0}, {one, two, three}),
              (std::vector<Coord>{{2, 0}, {3, 0}, {5, 0}}));
    EXPECT_EQ(board.rules.GetBlock({4, 0}), two);
    EXPECT_EQ(board.rules.Find(*split), Coord::Invalid);
    // Pieces that do not cover the block change nothing.
    EXPECT_THROW(board.rules.Split({3, 0}, {board.Spare(2, 1)}), GameError);
    EXPECT_EQ(board.rules.GetBlock({4, 0}), two);

    Block* other = board.Spare(5, 2);
    board.rules.Replace({7, 0}, *other);
    EXPECT_EQ(board.Bottom(1), (Rows{"..222255"}));
    EXPECT_EQ(board.rules.Find(*kind), Coord::Invalid);
    // A replacement needs the same length, and 1 against 2 fails. It also needs a block to
    // replace, and (0, 0) has been free since the first Remove.
    EXPECT_THROW(board.rules.Replace({6, 0}, *board.Spare(4, 1)), GameError);
    EXPECT_THROW(board.rules.Replace({0, 0}, *board.Spare(4, 1)), GameError);
    EXPECT_EQ(board.rules.GetBlock({6, 0}), other);
}

}  // namespace
}  // namespace tabby::test
