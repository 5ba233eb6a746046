/*
 * Tests the board rules: placing, falling, rising, clearing full rows, electric strikes, gem
 * payouts and the sweep at the end of a round. The rules change the table at once, while block
 * nodes move or vanish over later frames. A test therefore checks the table right after a call
 * with ExpectConsistent(), then runs the animation time and checks again with
 * ExpectConsistent(true), which also compares positions and the number of live blocks. Blocks that
 * may be destroyed are watched through Weak handles, since raw pointers do not tell when their
 * block is gone.
 */
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "core/CanNotPutException.h"
#include "core/FlashArc.h"
#include "data/GameError.h"
#include "engine/base/Random.h"
#include "engine/ui/Image.h"

namespace tabby::test {
namespace {

using BlockRulesTest = BoardTest;

// A cell stores its 1-based part number, so the head is found by going back part - 1 columns: cell
// 4 with part 3 gives column 4 - 2 = 2.
TEST_F(BlockRulesTest, PlacingWritesTheTableAndRefusalsChangeNothing) {
    Block* a = Put(1, 3, {2, 4});
    ExpectConsistent(true);
    EXPECT_EQ(rules().GetBlock({3, 4}), a);
    EXPECT_EQ(table().GetState({4, 4}).BlockPart, 3);
    EXPECT_EQ(rules().GetOriginCoord({4, 4}, 3), (Coord{2, 4}));
    EXPECT_EQ(rules().GetBlock(Coord::Invalid), nullptr);
    EXPECT_EQ(rules().GetBlock({8, 4}), nullptr);

    struct Case {
        Coord head;
        int length;
        bool fits;
    };
    // Stays in the table at {0, 0} while its Length is varied for CanPut, which only asks and
    // writes nothing.
    Block* probe = Put(2, 1, {0, 0});
    for (Case c : {Case{{5, 4}, 3, true}, Case{{4, 4}, 1, false}, Case{{0, 4}, 2, true},
                   Case{{1, 4}, 2, false}, Case{{6, 0}, 3, false}, Case{{-1, 3}, 1, false},
                   Case{{0, -1}, 1, false}, Case{{0, 10}, 1, false}, Case{{0, 9}, 4, true}}) {
        probe->Length = c.length;
        EXPECT_EQ(rules().CanPut(c.head, *probe), c.fits) << c.head.ToString() << " " << c.length;
    }
    // The table check reads Length to know how many cells a block owns, so the real length must be
    // back before the next check.
    probe->Length = 1;

    // A refused placement leaves the table as it was.
    EXPECT_THROW(rules().SetBlockState({3, 4}, *probe), CanNotPutException);
    ExpectConsistent();
    // The new object exists even though the table refuses it.
    size_t before = grids->blockContainer->ChildCount();
    // Column 2 of row 4 is taken. The extra object stays in the container outside the table, so
    // from here on only the unsettled check can hold.
    EXPECT_THROW(Put(3, 2, {1, 4}), CanNotPutException);
    EXPECT_EQ(grids->blockContainer->ChildCount(), before + 1);

    // Clearing through the last cell frees the whole block, including its head.
    rules().ClearBlockState({4, 4});
    EXPECT_EQ(rules().GetBlock({2, 4}), nullptr);
    rules().ClearBlockState({4, 4});  // a free cell: nothing happens
    ExpectConsistent();
}

// Borders are board-local x values, with 0 at the centre. The left one is the left edge of the
// first reachable column, the right one the right edge of the last. With column 0 taken, left is
// 110 - 435 = -325; with a block starting at column 6, right is 435 - 2 * 110 = 215. A free or
// invalid cell gives Border::Invalid.
TEST_F(BlockRulesTest, FreeRangeRunsBetweenTheNearestOtherBlocks) {
    Put(1, 1, {0, 5});
    Put(2, 3, {2, 5});
    // The pressed block's own cells do not bound it.
    EXPECT_EQ(rules().FindBorder({3, 5}), (Border{P - W / 2, W / 2}));
    EXPECT_EQ(rules().FindBorder({2, 5}), rules().FindBorder({4, 5}));

    Put(3, 2, {6, 5});
    EXPECT_EQ(rules().FindBorder({3, 5}), (Border{P - W / 2, W / 2 - 2 * P}));
    EXPECT_EQ(rules().FindBorder({0, 5}), (Border{-W / 2, W / 2 - 6 * P}));
    EXPECT_EQ(rules().FindBorder({7, 5}), (Border{5 * P - W / 2, W / 2}));
    EXPECT_EQ(rules().FindBorder({1, 5}), Border::Invalid);
    EXPECT_EQ(rules().FindBorder(Coord::Invalid), Border::Invalid);
}

TEST_F(BlockRulesTest, TopPosIsTheHighestUsedRow) {
    // Rows count from 0, so an empty board needs -1 to differ from one with only the bottom row in
    // use.
    EXPECT_EQ(rules().TopPos(), -1);
    Put(1, 1, {7, 0});
    EXPECT_EQ(rules().TopPos(), 0);
    Put(1, 1, {3, 6});
    EXPECT_EQ(rules().TopPos(), 6);
}

TEST_F(BlockRulesTest, BlockFallsAllTheWayInOneCall) {
    Block* block = Put(1, 2, {4, 6});
    Vec2 start = block->GetNode()->AnchoredPosition();
    // Any cell of the block will do; here it is the second one.
    EXPECT_TRUE(rules().TryDownBlock({5, 6}));
    // The table is final at once; the picture lands within 0.45 s.
    EXPECT_EQ(rules().GetBlock({4, 0}), block);
    ExpectConsistent();
    RunFor(0.45);
    ExpectConsistent(true);
    EXPECT_NEAR(start.y - block->GetNode()->AnchoredPosition().y, 6 * P, 0.01);
    // False means nothing moved: the first block already lies on the bottom row, the second cell
    // is free.
    EXPECT_FALSE(rules().TryDownBlock({4, 0}));
    EXPECT_FALSE(rules().TryDownBlock({0, 3}));
}

// From row 9 the first fall ends at row 1, since 9 - 8 = 1, and a second call is needed for the
// last row. The first animation is run out before the next fall starts.
TEST_F(BlockRulesTest, OneFallIsAtMostEightRows) {
    Put(1, 1, {2, 9});
    EXPECT_TRUE(rules().TryDownBlock({2, 9}));
    EXPECT_NE(rules().GetBlock({2, 1}), nullptr);
    RunFor(0.45);
    EXPECT_TRUE(rules().TryDownAll());
    EXPECT_NE(rules().GetBlock({2, 0}), nullptr);
    RunFor(0.45);
    ExpectConsistent(true);
}

// The blocks share only column 1, and that one cell is enough to stop the whole block on row 1.
TEST_F(BlockRulesTest, FallingBlockLandsOnTheEdgeOfAnother) {
    Put(1, 2, {0, 0});
    Block* top = Put(2, 3, {1, 5});
    EXPECT_TRUE(rules().TryDownBlock({3, 5}));
    EXPECT_EQ(rules().GetBlock({1, 1}), top);
    RunFor(0.45);
    ExpectConsistent(true);
}

// Lower blocks have to move before the ones above them. Taken from the top, the upper block would
// stop at row 5 on the lower one, which still lies in row 4. The second call returning false shows
// that one pass was enough.
TEST_F(BlockRulesTest, OnePassSettlesStackedBlocks) {
    Block* lower = Put(1, 2, {3, 4});
    Block* upper = Put(2, 3, {2, 7});
    Put(3, 4, {4, 8});
    EXPECT_TRUE(rules().TryDownAll());
    EXPECT_EQ(rules().GetBlock({3, 0}), lower);
    EXPECT_EQ(rules().GetBlock({2, 1}), upper);
    EXPECT_NE(rules().GetBlock({4, 2}), nullptr);
    ExpectConsistent();
    EXPECT_FALSE(rules().TryDownAll());
    RunFor(0.45);
    ExpectConsistent(true);
}

TEST_F(BlockRulesTest, FallEndsWithABounceInPlace) {
    Block* block = Put(1, 1, {0, 3});
    rules().TryDownAll();
    Vec2 rest = convertor().GetLocalPositionByCoord({0, 0}, 1);
    float highest = -1e9f;
    bool landed = false;
    // At 60 frames a second, 27 steps make up the 0.45 s a fall may take.
    for (int frame = 0; frame < 27; ++frame) {
        Step();
        float y = block->GetNode()->AnchoredPosition().y;
        // Coming down from three rows up; the hop starts the moment it lands.
        landed = landed || y < rest.y + 10;
        if (landed) {
            highest = std::max(highest, y);
        }
    }
    // Without a landing, highest would still hold its start value and the next check would mean
    // nothing.
    ASSERT_TRUE(landed);
    // The hop is a quarter cell high, and the block comes back to rest.
    EXPECT_NEAR(highest - rest.y, 25, 1.5);
    EXPECT_NEAR(block->GetNode()->AnchoredPosition().y, rest.y, 0.01);
}

TEST_F(BlockRulesTest, RisingLiftsEveryRowByOne) {
    std::vector<Block*> bottom = FillRow(0, {2, 1, 4});
    Block* above = Put(4, 2, {5, 1});
    // Rows go from the top down so that each one rises into a row already vacated. Starting at row
    // 0 would push the bottom blocks into the block above them.
    for (int y = 8; y >= 0; --y) {
        rules().UpY(y);
        ExpectConsistent();
    }
    EXPECT_EQ(rules().GetBlock({5, 2}), above);
    EXPECT_EQ(rules().GetBlock({0, 1}), bottom[0]);
    EXPECT_EQ(rules().GetBlock({3, 1}), bottom[2]);
    EXPECT_EQ(rules().TopPos(), 2);
    RunFor(0.3);
    ExpectConsistent(true);
}

// Rising from a free cell is a GameError, while rising into a taken cell or off the board is a
// CanNotPutException.
TEST_F(BlockRulesTest, RisingErrors) {
    try {
        rules().UpBlock({3, 3});
        FAIL() << "no error";
    } catch (const GameError& e) {
        EXPECT_STREQ(e.what(), "该坐标方块为空");
    }
    Put(1, 3, {1, 2});
    Put(2, 1, {3, 3});
    try {
        rules().UpBlock({2, 2});
        FAIL() << "no error";
    } catch (const CanNotPutException& e) {
        // The message gives the head the block would have had after rising, [1,3], not the cell
        // {2, 2} passed in, followed by the block's type and length.
        EXPECT_STREQ(e.what(), "无法放入该位置[1,3], Block1_3");
    }
    // The failed rise has left the block in its old cells and at its old position.
    ExpectConsistent(true);
    Put(1, 1, {0, 9});
    // Row 9 is the top row, so there is no row 10 to rise into.
    EXPECT_THROW(rules().UpY(9), CanNotPutException);
}

TEST_F(BlockRulesTest, FullRowIsClearedWholeAndItsBlocksGo) {
    std::vector<Block*> row = FillRow(0, {3, 3, 2});
    Block* above = Put(2, 2, {0, 1});
    // Taken before the merge, because the row's raw pointers are of no use once the blocks are
    // destroyed.
    std::vector<Weak<Block>> weak(row.begin(), row.end());

    MergeData md = rules().TryMergeAll();
    EXPECT_EQ(md.mergeCount, 1);
    ASSERT_EQ(md.blockSet.Size(), 3u);
    size_t i = 0;
    for (const Weak<Block>& b : md.blockSet) {
        // The set keeps the order of collection, which is left to right along the row.
        EXPECT_EQ(b.Get(), row[i++]);
    }
    EXPECT_TRUE(md.flashSet.Empty());
    for (int x = 0; x < 8; ++x) {
        EXPECT_FALSE(table().GetState({x, 0}).IsUse);
    }
    ExpectConsistent();
    // Punches start within 0.15 s and last 0.3 s.
    RunFor(0.45 + 1.0 / 60);
    for (const Weak<Block>& b : weak) {
        EXPECT_FALSE(b);
    }
    // Merging does not make blocks fall: the block above stays in row 1 until a TryDown call.
    EXPECT_EQ(LiveBlocks(), std::vector<Block*>{above});
    ExpectConsistent(true);
    EXPECT_TRUE(gemsAdded.empty());
}

TEST_F(BlockRulesTest, SeveralFullRowsAreCountedAndNothingElseGoes) {
    FillRow(0, {4, 4});
    FillRow(2, {1, 2, 3, 2});
    // An electric block in row 1, between the two full rows. Its own row is not full, so it
    // neither strikes nor goes.
    Put(6, 2, {0, 1});
    MergeData md = rules().TryMergeAll();
    EXPECT_EQ(md.mergeCount, 2);
    EXPECT_EQ(md.blockSet.Size(), 6u);
    EXPECT_TRUE(md.flashSet.Empty());
    RunFor(0.5);
    EXPECT_EQ(LiveBlocks().size(), 1u);
    ExpectConsistent(true);
}

TEST_F(BlockRulesTest, ElectricBlockInAFullRowStrikesItsNeighbours) {
    // Row 2: [plain 2][electric 2][right neighbour 2][plain 2]; one block
    // above the electric block, one below it, and one diagonal that stays.
    Block* left = Put(1, 2, {0, 2});
    Block* electric = Put(6, 2, {2, 2});
    Block* right = Put(2, 2, {4, 2});
    Block* far = Put(3, 2, {6, 2});
    Block* up = Put(4, 3, {3, 3});
    Block* down = Put(5, 1, {2, 1});
    Block* diagonal = Put(5, 1, {1, 3});
    // These two leave column 3 of row 1 free, so row 2 is the only full row and mergeCount stays
    // 1.
    Put(1, 4, {4, 1});
    Put(2, 2, {0, 1});
    std::vector<Weak<Block>> struck{left, electric, right, up, down};
    Weak<Block> farWeak(far);

    MergeData md = rules().TryMergeAll();
    EXPECT_EQ(md.mergeCount, 1);
    EXPECT_EQ(md.blockSet.Size(), 4u);
    std::vector<Block*> flashes;
    for (const Weak<Block>& b : md.flashSet) {
        flashes.push_back(b.Get());
    }
    // Neighbours left, right, then above and below each cell; the electric
    // block last.
    EXPECT_EQ(flashes, (std::vector<Block*>{left, right, down, up, electric}));
    // One arc for each struck neighbour and none for the electric block itself, though all five
    // get the FrameFX child.
    EXPECT_EQ(grids->flashContainer->ChildCount(), 4u);
    for (Block* b : flashes) {
        EXPECT_NE(b->GetNode()->Find("FrameFX"), nullptr);
    }
    EXPECT_EQ(rules().GetBlock({3, 3}), nullptr);  // struck outside a full row
    EXPECT_EQ(rules().GetBlock({1, 3}), diagonal);
    ExpectConsistent();

    // Struck blocks go 0.7 s later; the plain full-row block by its punch.
    RunFor(0.65);
    for (const Weak<Block>& b : struck) {
        EXPECT_TRUE(b) << "gone before 0.7 s";
    }
    // The left, electric and right blocks are in both sets and follow the slower flash timing.
    // Only the far block, which was not struck, has gone by its punch.
    EXPECT_FALSE(farWeak);
    RunFor(0.1);
    for (const Weak<Block>& b : struck) {
        EXPECT_FALSE(b);
    }
    EXPECT_TRUE(Weak<Block>(diagonal));
    // The arcs outlive the blocks they join by up to a frame, so one more step is needed before
    // counting them.
    Step();
    // The arcs follow their ends away.
    EXPECT_EQ(grids->flashContainer->ChildCount(), 0u);
    ExpectConsistent(true);
}

TEST_F(BlockRulesTest, ArcIsLaidFromTheElectricBlockToItsNeighbour) {
    FillRow(0, {1, 2, 3});
    Block* electric = Put(6, 2, {6, 0});
    Block* up = Put(1, 1, {7, 1});
    rules().TryMergeAll();
    ASSERT_EQ(grids->flashContainer->ChildCount(), 2u);
    // Child 0 is the arc to the left neighbour, because side neighbours are struck before those
    // above and below.
    Node* arc = grids->flashContainer->Child(1);
    auto* flash = arc->GetComponent<FlashArc>();
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->source.Get(), electric->GetNode());
    EXPECT_EQ(flash->target.Get(), up->GetNode());
    Vec2 a = electric->GetNode()->Position();
    Vec2 b = up->GetNode()->Position();
    // The arc is centred on the midpoint between the two blocks and as wide as the distance
    // between their centres.
    EXPECT_NEAR(arc->Position().x, (a.x + b.x) / 2, 0.01);
    EXPECT_NEAR(arc->Position().y, (a.y + b.y) / 2, 0.01);
    EXPECT_NEAR(arc->Size().x, Vec2::Distance(a, b), 0.01);
}

// Touching blocks are not enough: a strike needs the electric block's own row to be full.
TEST_F(BlockRulesTest, ElectricBlockOutsideAFullRowDoesNothing) {
    Put(6, 2, {2, 0});
    Put(1, 2, {4, 0});
    Put(1, 2, {2, 1});
    MergeData md = rules().TryMergeAll();
    EXPECT_EQ(md.mergeCount, 0);
    EXPECT_TRUE(md.blockSet.Empty());
    EXPECT_TRUE(md.flashSet.Empty());
    EXPECT_EQ(grids->flashContainer->ChildCount(), 0u);
    RunFor(1);
    EXPECT_EQ(LiveBlocks().size(), 3u);
    ExpectConsistent(true);
}

TEST_F(BlockRulesTest, StruckElectricBlockOutsideAFullRowDoesNotStrikeFurther) {
    FillRow(0, {2, 2, 2});
    Put(6, 2, {6, 0});
    // Electric too, but its row 1 is not full. It is struck and removed without passing the strike
    // on to the block in row 2.
    Block* struckElectric = Put(6, 1, {7, 1});
    Block* beyond = Put(1, 1, {7, 2});
    MergeData md = rules().TryMergeAll();
    EXPECT_TRUE(md.flashSet.Contains(struckElectric));
    EXPECT_FALSE(md.flashSet.Contains(beyond));
    RunFor(0.8);
    EXPECT_EQ(LiveBlocks(), std::vector<Block*>{beyond});
}

TEST_F(BlockRulesTest, GemBlockPaysItsLengthOnceWithFourFlyingGems) {
    // The gem block is three cells long, so the payout is 3, while the number of flying gems is
    // four whatever the amount.
    std::vector<Block*> row = FillRow(0, {3, 4, 1});
    row[0]->SetIsGemBlock(true);
    Vec2 from = row[0]->GetNode()->Position();
    rules().TryMergeAll();

    size_t mostGems = 0;
    // Stops in the frame of the payout, so that the gems can be watched from their start.
    for (int frame = 0; frame < 60 && gemsAdded.empty(); ++frame) {
        Step();
    }
    ASSERT_EQ(gemsAdded, std::vector<int>{3});
    ASSERT_EQ(stats.size(), 1u);
    EXPECT_EQ(stats[0].id, "获取宝石");
    EXPECT_EQ(stats[0].params,
              (std::vector<StatParam>{{"way", std::string("消除钻石方块")}, {"count", 3LL}}));
    std::vector<Weak<Node>> gems;
    // The search comes before Step, so a gem already present in the payout frame is caught at its
    // starting place. Each gem is recorded once, at first sight, and the Weak handles then tell
    // which are still alive.
    for (int frame = 0; frame < 90; ++frame) {
        for (size_t i = 0; i < grids->GetNode()->ChildCount(); ++i) {
            Node* child = grids->GetNode()->Child(i);
            if (child->Name() == "Gem" &&
                std::find(gems.begin(), gems.end(), child) == gems.end()) {
                gems.emplace_back(child);
                // Other punches of the block may still be swinging it sideways.
                EXPECT_NEAR(child->Position().x, from.x, 50);
                EXPECT_NEAR(child->Position().y, from.y, 0.01);
            }
        }
        size_t alive = std::count_if(gems.begin(), gems.end(), [](auto& g) { return bool(g); });
        mostGems = std::max(mostGems, alive);
        Step();
    }
    EXPECT_EQ(gems.size(), 4u);
    // At least two gems are in the air together, so a gem does not wait for the one before it to
    // arrive.
    EXPECT_GE(mostGems, 2u);
    // Each gem hops (0.4 s), waits 0.1 s, flies 0.4 s and is gone on arrival.
    for (const Weak<Node>& g : gems) {
        EXPECT_FALSE(g);
    }
    EXPECT_EQ(gemsAdded, std::vector<int>{3});
    EXPECT_EQ(stats.size(), 1u);
}

TEST_F(BlockRulesTest, FlyingGemEndsAtTheGemCounter) {
    FillRow(0, {1, 4, 3});
    LiveBlocks()[0]->SetIsGemBlock(true);
    rules().TryMergeAll();
    Weak<Node> first;
    for (int frame = 0; frame < 60 && !first; ++frame) {
        Step();
        if (Node* g = grids->GetNode()->Find("Gem")) {
            first = g;
        }
    }
    ASSERT_TRUE(first);
    Vec2 last;
    // The position is read before each step, because the gem is destroyed on arrival. What remains
    // in last is its place just before the final step, hence the tolerance of 3.
    while (first) {
        last = first->Position();
        Step();
    }
    EXPECT_NEAR(last.x, gemCounter->Position().x, 3);
    EXPECT_NEAR(last.y, gemCounter->Position().y, 3);
}

TEST_F(BlockRulesTest, StruckGemBlockPaysOnce) {
    FillRow(0, {2, 2, 2});
    Put(6, 2, {6, 0});
    // Lies above both cells of the electric block, so the strike reaches it twice; it must still
    // pay its length of 4 only once.
    Block* gem = Put(1, 4, {4, 1});
    gem->SetIsGemBlock(true);
    rules().TryMergeAll();
    RunFor(2);
    EXPECT_EQ(gemsAdded, std::vector<int>{4});
    EXPECT_EQ(stats.size(), 1u);
}

// With no profile or statistics callback there is no payout to look at. The test is that both gem
// blocks are still removed.
TEST_F(BlockRulesTest, GemsWithoutAProfileOrStatisticsAreHarmless) {
    Destroy(profile->GetNode());
    grids->statTrigger = nullptr;
    FillRow(0, {4, 4});
    for (Block* b : LiveBlocks()) {
        b->SetIsGemBlock(true);
    }
    rules().TryMergeAll();
    RunFor(2);
    EXPECT_TRUE(LiveBlocks().empty());
}

TEST_F(BlockRulesTest, DestroyingAGoneBlockDoesNothing) {
    Block* gem = Put(1, 2, {0, 0});
    gem->SetIsGemBlock(true);
    rules().ClearBlockState({0, 0});
    // The payout is made inside the call, as no frame runs before the check. A total of 2 shows
    // that the second call added nothing.
    rules().DestroyBlock(gem);
    rules().DestroyBlock(gem);
    rules().DestroyBlock(nullptr);
    EXPECT_EQ(gemsAdded, std::vector<int>{2});
}

// Unlike TryMergeAll, this clears a row that has gaps. An empty row returns false and starts no
// tween, and the row below is left alone.
TEST_F(BlockRulesTest, MergeRowClearsAUsedRowWhole) {
    EXPECT_FALSE(rules().MergeRow(5));
    EXPECT_EQ(Engine::Current().GetTweens().Count(), 0u);

    Put(1, 3, {1, 5});
    Block* gem = Put(2, 2, {5, 5});
    gem->SetIsGemBlock(true);
    Block* other = Put(3, 1, {0, 4});
    EXPECT_TRUE(rules().MergeRow(5));
    for (int x = 0; x < 8; ++x) {
        EXPECT_FALSE(table().GetState({x, 5}).IsUse);
    }
    ExpectConsistent();
    RunFor(0.5);
    EXPECT_EQ(LiveBlocks(), std::vector<Block*>{other});
    EXPECT_EQ(gemsAdded, std::vector<int>{2});
    ExpectConsistent(true);
}

TEST_F(BlockRulesTest, RowStateCollectsAFullRowsBlocksAndMergeStateClearsOneCell) {
    std::vector<Block*> row = FillRow(3, {2, 4, 2});
    BlockSet blockSet;
    EXPECT_FALSE(rules().GetMergeRowState(2, blockSet));
    EXPECT_TRUE(rules().GetMergeRowState(3, blockSet));
    EXPECT_EQ(blockSet.Size(), 3u);

    // A flash removal: the cell is free at once, the block goes 0.7 s later,
    // once, though each of its cells starts a removal.
    Block* gem = row[1];
    gem->SetIsGemBlock(true);
    Weak<Block> weak(gem);
    // The block covers columns 2 to 5. Each call frees only its own cell, so all four are needed
    // to clear the block from the table, yet the payout is 4 once and not four times.
    for (int x = 2; x < 6; ++x) {
        rules().MergeState(table().GetState({x, 3}), true);
        EXPECT_FALSE(table().GetState({x, 3}).IsUse);
    }
    RunFor(0.65);
    EXPECT_TRUE(weak);
    RunFor(0.1);
    EXPECT_FALSE(weak);
    EXPECT_EQ(gemsAdded, std::vector<int>{4});
    rules().MergeState(table().GetState({4, 3}), true);  // a free cell: nothing starts
    RunFor(1);
    EXPECT_EQ(LiveBlocks(), (std::vector<Block*>{row[0], row[2]}));
}

TEST_F(BlockRulesTest, OverSweepsEveryBlockIntoTheMouthWithoutPaying) {
    FillRow(0, {2, 2, 1});
    Put(1, 3, {0, 1})->SetIsGemBlock(true);
    // Four blocks in container order, which is also the order in which they are swept away.
    std::vector<Block*> blocks = LiveBlocks();
    std::vector<Weak<Block>> weak(blocks.begin(), blocks.end());
    int done = 0;
    double doneAt = 0;
    double start = Engine::Current().GetClock().time;
    rules().Over([&] {
        ++done;
        doneAt = Engine::Current().GetClock().time - start;
    });
    // Block i starts at 0.1 * i and is gone 0.15 s later.
    RunFor(0.16);
    EXPECT_FALSE(weak[0]);
    ASSERT_TRUE(weak[1]);
    Node* moving = weak[1]->GetNode();
    EXPECT_LT(moving->GetComponent<Image>()->Alpha(), 1);
    EXPECT_LT(Vec2::Distance(moving->Position(), mouth->Position()),
              Vec2::Distance(weak[2]->GetNode()->Position(), mouth->Position()));
    RunFor(0.5);
    for (const Weak<Block>& b : weak) {
        EXPECT_FALSE(b);
    }
    EXPECT_EQ(done, 1);
    // The callback comes 0.1 s after the start of the last block, at 4 * 0.1 = 0.4 s. That is
    // before this block is gone at 0.3 + 0.15 = 0.45 s, so code in the callback may still find it
    // alive.
    EXPECT_NEAR(doneAt, 0.4, 0.02);
    EXPECT_TRUE(gemsAdded.empty());
    // The table is left for the next round to clear.
    EXPECT_TRUE(table().GetState({0, 0}).IsUse);
}

// Random play: rows rise from the bottom, blocks fall and full rows clear, and
// the table stays consistent after every rule.
TEST_F(BlockRulesTest, TableStaysConsistentThroughRandomPlay) {
    int cleared = 0;
    for (int turn = 0; turn < 150; ++turn) {
        // Makes room before the board rises: with row 9 in use, the rise would have to push blocks
        // past the top. Rows without blocks are simply refused by MergeRow.
        if (rules().TopPos() >= 8) {
            for (int y = 3; y <= 9; ++y) {
                rules().MergeRow(y);
                ExpectConsistent();
            }
            RunFor(0.5);
        }
        // The rise empties row 0, which the loop below needs for its new blocks.
        for (int y = 8; y >= 0; --y) {
            rules().UpY(y);
        }
        ExpectConsistent();
        for (int x = 0; x < 8;) {
            int length = Random::Int(1, std::min(4, 8 - x));
            if (Random::Int(0, 3) > 0) {
                Block* b = Put(Random::Int(1, 6), length, {x, 0});
                b->SetIsGemBlock(b->Type != 6 && Random::Int(0, 9) == 0);
            }
            // Moves on even when no block was placed, which leaves gaps and keeps many rows from
            // being full. The length limit of 8 - x keeps each block on the board.
            x += length;
        }
        ExpectConsistent();
        RunFor(0.3);
        // Clearing a row can let blocks above fall and fill another one, so falling and merging
        // repeat until a merge finds no full row.
        while (true) {
            if (rules().TryDownAll()) {
                ExpectConsistent();
                RunFor(0.45);
                ExpectConsistent(true);
            }
            MergeData md = rules().TryMergeAll();
            ExpectConsistent();
            if (md.blockSet.Empty()) {
                break;
            }
            cleared += md.mergeCount;
            // Struck blocks need 0.7 s to go and punched ones less, so the wait depends on whether
            // there was a flash.
            RunFor(md.flashSet.Empty() ? 0.5 : 0.7);
        }
        // After a flash with nothing left to fall, just 0.7 s have passed. One more frame lets the
        // struck blocks leave the container before the settled check counts it.
        RunFor(1.0 / 60);
        ExpectConsistent(true);
        // A fatal check inside ExpectConsistent leaves only that helper, so the test has to stop
        // here itself, naming the first bad turn.
        ASSERT_FALSE(HasFailure()) << "turn " << turn;
    }
    // Guards against a run that hardly cleared anything. Rows removed to make room are not
    // counted.
    EXPECT_GT(cleared, 10);
}

}  // namespace
}  // namespace tabby::test
