#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Block.h"
#include "core/Grids.h"
#include "core/GridsBlockController.h"
#include "core/GridsConvertor.h"
#include "core/StatParam.h"
#include "data/PublicDataController.h"
#include "engine/loop/HeadlessFrontEnd.h"
#include "engine/loop/HeadlessRunner.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "ui/scenes/BoardTemplates.h"

namespace tabby::test {

// A board of the shipped scene (870 x 1090, cells 100, gaps 10) centred on the
// root canvas of a 1080 x 1920 screen: a board-local point p is the screen
// point ScreenOf(p).
// Records the gem payouts that reach the profile and the statistics events.
class BoardTest : public ::testing::Test {
protected:
    static constexpr float P = 110;  // the pitch
    static constexpr float W = 870;
    static constexpr float H = 1090;

    struct StatCall {
        std::string id;
        std::vector<StatParam> params;
    };

    BoardTest() {
        Screen::SetSize(1080, 1920);
        EventSystem::Reset();
        _engine.SetFrontEnd(&_frontEnd);
        _canvas = _engine.CreateRoot("Canvas");
        _canvas->AddComponent<Canvas>();
        grids = BuildBoard(_canvas);
        gemCounter = _canvas->AddChild("GemCounter");
        gemCounter->SetAnchoredPosition({300, 900});
        grids->gemPos = gemCounter;
        mouth = _canvas->AddChild("Mouth");
        mouth->SetAnchoredPosition({0, -800});
        grids->mouth = mouth;
        profile = _engine.CreateRoot("PublicData")->AddComponent<PublicDataController>();
        profile->gemCount.OnValueChange.Add(
            [this](int before, int after) { gemsAdded.push_back(after - before); });
        grids->statTrigger = [this](const std::string& id, const std::vector<StatParam>& p) {
            stats.push_back({id, p});
        };
    }

    ~BoardTest() override { _engine.SetFrontEnd(nullptr); }

    static Vec2 ScreenOf(Vec2 local) { return local + Vec2{540, 960}; }

    Grids::BlockController& rules() { return *grids->blockController; }
    Grids::Convertor& convertor() { return *grids->convertor; }
    GridStateContainer& table() { return grids->gridStateContainer; }

    Block* Put(int type, int length, Coord head) {
        return rules().PutBlcoks(grids->GetBlockPrefab(type, length), head);
    }

    // Fills row y with plain blocks of the given lengths, left to right.
    std::vector<Block*> FillRow(int y, const std::vector<int>& lengths, int type = 1) {
        std::vector<Block*> blocks;
        int x = 0;
        for (int length : lengths) {
            blocks.push_back(Put(type, length, {x, y}));
            x += length;
        }
        return blocks;
    }

    std::vector<Block*> LiveBlocks() const {
        std::vector<Block*> blocks;
        for (size_t i = 0; i < grids->blockContainer->ChildCount(); ++i) {
            blocks.push_back(grids->blockContainer->Child(i)->GetComponent<Block>());
        }
        return blocks;
    }

    static bool Alive(const Weak<Block>& block) { return block.Get() != nullptr; }

    void RunFor(double seconds) { _runner.RunFor(seconds); }
    void Step() { _runner.Step(); }

    // The table invariant: each block's cells run from its head, numbered 1..L,
    // and name it as owner; every other cell is free; every block in the table
    // is a live block of the container. With `settled`, every live block is in
    // the table and rests at the centre of its cells.
    void ExpectConsistent(bool settled = false) {
        std::vector<const Block*> seen;
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 8;) {
                const GridState& state = table().GetState({x, y});
                if (!state.IsUse) {
                    EXPECT_EQ(state.OwnBlock.Get(), nullptr) << Coord{x, y}.ToString();
                    EXPECT_EQ(state.BlockPart, 0) << Coord{x, y}.ToString();
                    ++x;
                    continue;
                }
                const Block* block = state.OwnBlock.Get();
                ASSERT_NE(block, nullptr) << "used cell without owner " << Coord{x, y}.ToString();
                ASSERT_EQ(state.BlockPart, 1)
                    << "block does not start at its head " << Coord{x, y}.ToString();
                ASSERT_LE(x + block->Length, 8);
                for (int k = 0; k < block->Length; ++k) {
                    const GridState& part = table().GetState({x + k, y});
                    EXPECT_TRUE(part.IsUse);
                    EXPECT_EQ(part.OwnBlock.Get(), block);
                    EXPECT_EQ(part.BlockPart, k + 1);
                }
                EXPECT_EQ(std::count(seen.begin(), seen.end(), block), 0)
                    << "block twice in the table";
                EXPECT_EQ(block->GetNode()->Parent(), grids->blockContainer);
                if (settled) {
                    Vec2 at = block->GetNode()->AnchoredPosition();
                    Vec2 want = convertor().GetLocalPositionByCoord({x, y}, block->Length);
                    EXPECT_NEAR(at.x, want.x, 0.01) << Coord{x, y}.ToString();
                    EXPECT_NEAR(at.y, want.y, 0.01) << Coord{x, y}.ToString();
                }
                seen.push_back(block);
                x += block->Length;
            }
        }
        if (settled) {
            EXPECT_EQ(seen.size(), grids->blockContainer->ChildCount())
                << "blocks outside the table";
        }
    }

    Grids* grids = nullptr;
    Node* gemCounter = nullptr;
    Node* mouth = nullptr;
    PublicDataController* profile = nullptr;
    // Each change of the profile's gem count.
    std::vector<int> gemsAdded;
    std::vector<StatCall> stats;

private:
    Engine _engine;
    HeadlessFrontEnd _frontEnd;
    HeadlessRunner _runner{_engine};
    Node* _canvas = nullptr;
};

}  // namespace tabby::test
