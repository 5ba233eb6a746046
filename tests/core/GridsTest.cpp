/*
 * Checks the board's storage and the blocks that live on it. The first tests use a bare
 * GridStateContainer and compare addresses to show that its different ways of reaching a cell lead
 * to the same object. The others use the board fixture, where a block is a scene node made from a
 * template and also an entry in the table, so placing and clearing have to keep both in step. Gem
 * effects and blinking change only how a block looks, and must be undone without trace.
 */
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "core/CanNotPutException.h"
#include "core/DownData.h"
#include "data/GameError.h"
#include "engine/ui/Image.h"

namespace tabby::test {
namespace {

TEST(CoordTest, TextForm) {
    EXPECT_EQ((Coord{3, 0}).ToString(), "[3,0]");
    EXPECT_EQ(Coord::Invalid.ToString(), "[-1,-1]");
    EXPECT_EQ(DownData::Empty().coord, Coord::Invalid);
    EXPECT_EQ(DownData::Empty().border, Border::Invalid);
}

TEST(GridStateContainerTest, CellsAreSharedBetweenColumnsStatesAndList) {
    GridStateContainer table;
    for (const GridState& state : table.List()) {
        EXPECT_FALSE(state.IsUse);
        EXPECT_EQ(state.BlockPart, 0);
        EXPECT_EQ(state.OwnBlock.Get(), nullptr);
    }
    for (int x = 0; x < 8; ++x) {
        auto column = table[x];
        for (int y = 0; y < 10; ++y) {
            EXPECT_EQ(column[static_cast<size_t>(y)], &table.GetState({x, y}));
        }
    }
    EXPECT_EQ(table[2][5], &table.GetState({2, 5}));
    // The list runs row by row from the bottom, 8 cells to a row, so (2, 5) is at 5 * 8 + 2 = 42,
    // although the index operator goes by column first.
    EXPECT_EQ(table[2][5], &table.List()[42]);

    table.GetState({2, 5}).IsUse = true;
    table.GetState({2, 5}).BlockPart = 3;
    table.Clear();
    EXPECT_FALSE(table.GetState({2, 5}).IsUse);
    EXPECT_EQ(table.GetState({2, 5}).BlockPart, 0);
}

TEST(GridStateContainerTest, CellsOutsideTheBoardAreRefused) {
    GridStateContainer table;
    for (Coord c : {Coord{-1, 0}, Coord{8, 0}, Coord{0, 10}, Coord::Invalid}) {
        EXPECT_THROW(table.GetState(c), std::out_of_range) << c.ToString();
    }
    EXPECT_THROW(table[8], std::out_of_range);
}

using GridsTest = BoardTest;

TEST_F(GridsTest, BlockTemplatesAreIndexedByTypeAndLength) {
    struct Case {
        int type, length;
        size_t index;
    };
    for (Case c : {Case{1, 1, 0}, Case{6, 4, 23}, Case{3, 2, 9}}) {
        // Templates are grouped by type with four lengths each, at (type - 1) * 4 + (length - 1):
        // type 3 with length 2 gives 2 * 4 + 1 = 9.
        EXPECT_EQ(&grids->GetBlockPrefab(c.type, c.length), &grids->blockPrefabs[c.index]);
    }
    for (int type = 1; type <= 6; ++type) {
        for (int length = 1; length <= 4; ++length) {
            Block* block = Put(type, length, {0, 0});
            EXPECT_EQ(block->Type, type);
            EXPECT_EQ(block->Length, length);
            EXPECT_FLOAT_EQ(block->GetNode()->Size().x, 100.0f * length + 10.0f * (length - 1));
            Image* image = block->GetNode()->GetComponent<Image>();
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(image->Sprite(),
                      "Sprites/block_" + std::to_string(type) + "_" + std::to_string(length));
            // The next block goes to the same cells, so they have to be freed first.
            grids->Clear();
        }
    }
    EXPECT_THROW(grids->GetBlockPrefab(0, 1), std::out_of_range);
    EXPECT_THROW(grids->GetBlockPrefab(7, 1), std::out_of_range);
    // The length needs a check of its own: by the index formula, length 5 of type 1 would land on
    // 4, a valid index that belongs to type 2 with length 1.
    EXPECT_THROW(grids->GetBlockPrefab(1, 5), std::out_of_range);
}

TEST_F(GridsTest, GemEffectIsLoadedOnceAndRemoved) {
    Block* block = Put(2, 3, {1, 0});
    block->SetIsGemBlock(true);
    // Setting the gem again must not stack a second effect, which the child count below would
    // show.
    block->SetIsGemBlock(true);
    EXPECT_TRUE(block->IsGemBlock());
    ASSERT_NE(block->GemFX(), nullptr);
    EXPECT_EQ(block->GetNode()->ChildCount(), 1u);
    EXPECT_EQ(block->GemFX()->GetComponent<Image>()->Sprite(), "Sprites/gem_block_3");

    // The weak handle does not keep the node alive, so it turns empty only if the effect is really
    // destroyed and not merely detached.
    Weak<Node> effect = block->GemFX();
    block->SetIsGemBlock(false);
    EXPECT_FALSE(block->IsGemBlock());
    EXPECT_FALSE(effect);
    EXPECT_EQ(block->GetNode()->ChildCount(), 0u);

    // A length without an effect leaves the block without a gem.
    block->Length = 5;
    // The flag must still be false after the error, or the block would count as a gem without
    // having an effect.
    EXPECT_THROW(block->SetIsGemBlock(true), GameError);
    EXPECT_FALSE(block->IsGemBlock());
}

TEST_F(GridsTest, ClearFreesTheTableAndDestroysEveryBlock) {
    FillRow(0, {3, 3, 2});
    Put(6, 2, {2, 1});
    grids->Clear();
    EXPECT_EQ(grids->blockContainer->ChildCount(), 0u);
    // An empty board has no top row, which is reported as -1, since 0 would mean that the bottom
    // row is in use.
    EXPECT_EQ(rules().TopPos(), -1);
    ExpectConsistent(true);
}

TEST_F(GridsTest, BlocksBlinkThroughTheCatAtlasesAndOpenTheirEyesAgain) {
    Block* block = Put(4, 2, {0, 0});
    Image* image = block->GetNode()->GetComponent<Image>();
    const std::string own = image->Sprite();
    std::vector<std::string> blinks;
    // The first blink comes within 6 s, lasts 0.5 to 1.5 s, the next one
    // follows 4 to 6 s later: 40 s shows several of them.
    std::string last = own;
    // Even at the slowest pace, blinks begin at 6, 13.5, 21, 28.5 and 36 s, so the minimum of four
    // asked for below does not depend on the random delays.
    for (int frame = 0; frame < 40 * 60; ++frame) {
        Step();
        // Only changes of the picture are recorded, so a blink lasting many frames counts once.
        if (image->Sprite() != last) {
            last = image->Sprite();
            if (last != own) {
                blinks.push_back(last);
            }
        }
    }
    ASSERT_GE(blinks.size(), 4u);
    for (const std::string& sprite : blinks) {
        EXPECT_TRUE(sprite == "Cat1/block_4_2" || sprite == "Cat2/block_4_2" ||
                    sprite == "Cat3/block_4_2")
            << sprite;
    }
    // Disabling the block mid-blink puts its own picture back.
    for (int frame = 0; frame < 10 * 60 && image->Sprite() == own; ++frame) {
        Step();
    }
    ASSERT_NE(image->Sprite(), own);
    block->SetEnabled(false);
    EXPECT_EQ(image->Sprite(), own);
}

TEST_F(GridsTest, BlinkSpriteNeedsTheAtlasToHoldThePicture) {
    EXPECT_EQ(Block::BlinkSprite("Sprites/block_1_1", 1), "Cat1/block_1_1");
    EXPECT_EQ(Block::BlinkSprite("Sprites/block_6_4", 3), "Cat3/block_6_4");
    // Both parts are checked: a picture the atlas lacks and an atlas number beyond the three that
    // exist are each refused.
    EXPECT_EQ(Block::BlinkSprite("Sprites/no_such_cat", 2), "");
    EXPECT_EQ(Block::BlinkSprite("Sprites/block_1_1", 4), "");
}

TEST_F(GridsTest, CanNotPutNamesTheCellAndTheBlock) {
    Block* block = Put(1, 2, {0, 0});
    try {
        // Cell (7, 0) itself is free, but length 2 also needs column 8. The message names the
        // requested head rather than the cell that failed, and the block by type and length.
        rules().SetBlockState({7, 0}, *block);
        FAIL() << "no error";
    } catch (const CanNotPutException& e) {
        EXPECT_STREQ(e.what(), "无法放入该位置[7,0], Block1_2");
    }
}

}  // namespace
}  // namespace tabby::test
