#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "RoundFixture.h"
#include "engine/animation/Motion.h"
#include "engine/base/Random.h"
#include "engine/scene/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Popup.h"
#include "engine/ui/RectClip.h"
#include "ui/round/BoardDanger.h"
#include "ui/round/CatHead.h"
#include "ui/round/DeathBeat.h"

namespace tabby::test {
namespace {

Rect Bounds(const Node& node) {
    return Rect::Around(node.WorldCorners());
}

// How the blocks on the board look frame by frame while they move: each
// frame, whether any two of them are drawn over each other.
class BoardMotionTest : public RoundTest {
protected:
    // The blocks the cell table holds: those that leave it (eaten, cleared)
    // fly over the others on purpose.
    std::vector<Block*> TableBlocks() const {
        std::set<Block*> blocks;
        for (int x = 0; x < 8; ++x) {
            for (int y = 0; y < 10; ++y) {
                if (Block* block = grids->blockController->GetBlock({x, y})) {
                    blocks.insert(block);
                }
            }
        }
        return {blocks.begin(), blocks.end()};
    }

    // "name over name at frame n" for every pair of table blocks drawn over
    // each other (touching edges do not count).
    std::vector<std::string> Overlaps(int frame) const {
        std::vector<std::string> found;
        std::vector<Block*> blocks = TableBlocks();
        for (size_t i = 0; i < blocks.size(); ++i) {
            for (size_t j = i + 1; j < blocks.size(); ++j) {
                Rect both =
                    Bounds(*blocks[i]->GetNode()).Intersection(Bounds(*blocks[j]->GetNode()));
                if (both.width > 0.01f && both.height > 0.01f) {
                    found.push_back(blocks[i]->GetNode()->Name() + " over " +
                                    blocks[j]->GetNode()->Name() + " at frame " +
                                    std::to_string(frame));
                }
            }
        }
        return found;
    }

    // Steps until the round takes moves again, collecting the overlaps of
    // every frame on the way.
    std::vector<std::string> OverlapsUntilWait() {
        std::vector<std::string> found;
        for (int frame = 0; frame < 60 * 10; ++frame) {
            Step();
            std::vector<std::string> now = Overlaps(frame);
            found.insert(found.end(), now.begin(), now.end());
            if (frame > 0 && game->GetGameState() == GameState::Wait) {
                break;
            }
        }
        EXPECT_EQ(game->GetGameState(), GameState::Wait);
        return found;
    }

    // The graphic's clip as the scene draws it this frame, if it is drawn.
    static std::optional<Rect> DrawnClip(const Node& node) {
        const auto* graphic = node.GetComponent<Image>();
        for (const DrawEntry& entry : DrawOrder::Collect()) {
            if (entry.graphic == graphic) {
                return entry.clip;
            }
        }
        ADD_FAILURE() << node.Name() << " is not drawn";
        return std::nullopt;
    }

    // A column of single cats from row 0 up to `top`, and a cat at (5, 0) to
    // move; the next row holds the column up.
    void Column(int top) {
        for (int y = 0; y <= top; ++y) {
            Put(1 + y % 5, 1, {0, y});
        }
        Put(2, 1, {5, 0});
        game->nextTip->SetConfig({{0, 1}});
    }

    Node* Find(const char* path) const { return game->GetNode()->Find(path); }
    bool Worried() const {
        return game->catHead->face->Sprite() == game->catHead->worriedFace &&
               game->catHead->teeth1->ActiveSelf() && game->catHead->teeth2->ActiveSelf();
    }
    bool Calm() const {
        return game->catHead->face->Sprite() == game->catHead->calmFace &&
               !game->catHead->teeth1->ActiveSelf() && !game->catHead->teeth2->ActiveSelf();
    }
    bool Glows() const { return Find("Grids/Danger")->ActiveInHierarchy(); }
};

// Stacks with gaps under and between them: every stacked cat falls at once,
// and the start delays drawn for them differ from seed to seed.
TEST_F(BoardMotionTest, StackedCatsThatFallTogetherNeverPassIntoEachOther) {
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        StartEmptyRound();
        Random::Seed(seed);
        Put(1, 2, {0, 1});
        Put(2, 3, {0, 2});
        Put(3, 1, {1, 5});
        Put(4, 4, {0, 8});
        Put(5, 1, {6, 0});
        Put(1, 2, {6, 3});
        Put(2, 1, {7, 4});
        Put(3, 3, {5, 7});
        ASSERT_TRUE(rules().TryDownAll());
        std::vector<std::string> overlaps;
        for (int frame = 0; frame < 30; ++frame) {
            Step();
            std::vector<std::string> now = Overlaps(frame);
            overlaps.insert(overlaps.end(), now.begin(), now.end());
        }
        EXPECT_EQ(overlaps, std::vector<std::string>{});
        EXPECT_EQ(Rows(4), (std::vector<std::string>{"........", "4444.333", ".3.....2", "222...11",
                                                     "11....5."}));
    }
}

TEST_F(BoardMotionTest, CatsLeftStandingByTheFoodToolFallInOrder) {
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        StartEmptyRound();
        Random::Seed(seed);
        // Kind 2 is the most numerous: eating it leaves stacks over holes.
        Put(2, 2, {0, 0});
        Put(2, 3, {2, 0});
        Put(2, 1, {6, 0});
        Put(3, 2, {0, 1});
        Put(4, 3, {2, 1});
        Put(1, 1, {7, 0});
        Put(2, 1, {7, 1});
        Put(5, 4, {1, 2});
        Put(1, 1, {6, 2});
        Put(3, 1, {2, 3});
        game->nextTip->SetConfig({{0, 1}});
        game->CheckFood();
        ASSERT_EQ(game->Data.MaxBlockType, 2);
        ASSERT_TRUE(game->UseTool2());
        EXPECT_EQ(OverlapsUntilWait(), std::vector<std::string>{});
        EXPECT_EQ(Count(2), 0);
        EXPECT_EQ(Rows(2), (std::vector<std::string>{"..3.....", ".5555...", "33444.11"}));
    }
}

// Two clearing passes of a row each, with the falls onto what is left, then the rows
// the clears owe: the cats on the board never pass into each other.
TEST_F(BoardMotionTest, CatsFallingAfterAClearAndRisingRowsKeepApart) {
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        LayOutTwoPasses();
        Random::Seed(seed);
        std::vector<int> cleared;
        Event<ClearPass>::Token token =
            game->passCleared.Add([&](const ClearPass& pass) { cleared.push_back(pass.rows); });
        Move({2, 1}, {3, 1});
        EXPECT_EQ(OverlapsUntilWait(), std::vector<std::string>{});
        EXPECT_EQ(cleared, (std::vector<int>{1, 1}));
        game->passCleared.Remove(token);
    }
}

TEST_F(BoardMotionTest, ANewRowComesUpFromBelowTheBoardClippedToIt) {
    StartEmptyRound();
    Put(1, 2, {0, 0});
    Put(3, 3, {3, 0});
    Put(4, 1, {7, 0});
    Put(5, 1, {0, 1});
    game->nextTip->SetConfig({{0, 3}, {5, 2}});
    Rect board = Bounds(*grids->GetNode());

    Move({7, 0}, {6, 0});
    std::vector<Block*> risen;
    std::vector<std::string> overlaps;
    // The release's frame resolves the move and starts the rise.
    for (int frame = 0; frame < 60 && game->GetGameState() != GameState::Wait; ++frame) {
        if (frame > 0) {
            Step();
        }
        for (Block* block : TableBlocks()) {
            if (block->Type == ELECTRIC &&
                std::find(risen.begin(), risen.end(), block) == risen.end()) {
                // Its first frame: wholly below the board, so nothing of it shows.
                EXPECT_LE(Bounds(*block->GetNode()).Max().y, board.y + 0.01f);
                risen.push_back(block);
            }
        }
        for (Block* block : risen) {
            if (block->GetNode()->AnchoredPosition().y <
                grids->convertor->GetLocalPositionByCoord({0, 0}).y) {
                std::optional<Rect> clip = DrawnClip(*block->GetNode());
                ASSERT_TRUE(clip.has_value());
                EXPECT_EQ(*clip, board);
            }
        }
        std::vector<std::string> now = Overlaps(frame);
        overlaps.insert(overlaps.end(), now.begin(), now.end());
    }
    EXPECT_EQ(risen.size(), 2u);
    EXPECT_EQ(overlaps, std::vector<std::string>{});
    EXPECT_EQ(Rows(2), (std::vector<std::string>{"5.......", "11.3334.", "666..66."}));
    // In place, and no longer clipped: a clear's punch may carry it past the edge.
    for (Block* block : risen) {
        Coord head = grids->convertor->GetCoordByBlock(*block);
        EXPECT_EQ(block->GetNode()->AnchoredPosition(),
                  grids->convertor->GetLocalPositionByCoord(head, block->Length));
        EXPECT_EQ(block->GetNode()->GetComponent<RectClip>(), nullptr);
        EXPECT_EQ(DrawnClip(*block->GetNode()), std::nullopt);
    }
}

TEST_F(BoardMotionTest, TheBoardAndTheCatShowTheDangerOnlyWhileACatIsInTheTopRows) {
    StartEmptyRound();
    EXPECT_TRUE(Calm());
    EXPECT_FALSE(Glows());

    // The move's rise lifts the column into row 7.
    Column(6);
    Move({5, 0}, {6, 0});
    ASSERT_TRUE(FinishTurn());
    ASSERT_EQ(rules().TopPos(), 7);
    EXPECT_TRUE(Worried());
    EXPECT_TRUE(Glows());
    // It swells and ebbs, slower than anything that reads as flashing.
    auto* tint = Find("Grids/Danger")->GetComponent<Image>();
    float low = 1;
    float high = 0;
    int turns = 0;
    float before = tint->Alpha();
    bool rising = true;
    for (int frame = 0; frame < 3 * 60; ++frame) {
        Step();
        float now = tint->Alpha();
        low = std::min(low, now);
        high = std::max(high, now);
        if (now != before && (now > before) != rising) {
            rising = now > before;
            ++turns;
        }
        before = now;
    }
    EXPECT_NEAR(low, BoardDanger::LOW_ALPHA, 0.02f);
    EXPECT_NEAR(high, BoardDanger::HIGH_ALPHA, 0.02f);
    EXPECT_GE(turns, 3);
    // Three seconds, at most three pulses a second, each turning twice.
    EXPECT_LE(turns, 3 * 3 * 2);

    // Once the board is low again, calm.
    grids->Clear();
    Column(3);
    Move({5, 0}, {6, 0});
    ASSERT_TRUE(FinishTurn());
    ASSERT_LT(rules().TopPos(), 7);
    EXPECT_TRUE(Calm());
    EXPECT_FALSE(Glows());
}

// The tint and the teeth move in steps, 15 and about 30 times a second, and
// the round rests between them; with reduced motion neither moves.
TEST_F(BoardMotionTest, TheDangerTintAndTheTeethMoveOnlyAtTheirRatesOrNotAtAll) {
    for (bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
        Motion::SetReduced(reduced);
        StartEmptyRound();
        Column(6);
        Move({5, 0}, {6, 0});
        ASSERT_TRUE(FinishTurn());
        ASSERT_TRUE(Glows());
        const auto* tint = Find("Grids/Danger")->GetComponent<Image>();
        const Node* teeth = game->catHead->teeth1;
        int tintChanges = 0;
        int teethMoves = 0;
        bool rests = false;
        float low = tint->Alpha();
        float high = tint->Alpha();
        for (int frame = 0; frame < 2 * 60; ++frame) {
            float alpha = tint->Alpha();
            Vec2 place = teeth->LocalPosition();
            Step();
            tintChanges += tint->Alpha() != alpha ? 1 : 0;
            teethMoves += teeth->LocalPosition() != place ? 1 : 0;
            low = std::min(low, tint->Alpha());
            high = std::max(high, tint->Alpha());
            rests = rests || Engine::Current().StillFor() > 0;
        }
        Motion::SetReduced(false);
        EXPECT_TRUE(rests);
        if (reduced) {
            EXPECT_EQ(tintChanges, 0);
            EXPECT_EQ(teethMoves, 0);
            EXPECT_FLOAT_EQ(low, BoardDanger::HIGH_ALPHA);
            continue;
        }
        // Nine steps each way in a pulse of 1.2 s, each end reached.
        EXPECT_GE(tintChanges, 28);
        EXPECT_LE(tintChanges, 31);
        EXPECT_NEAR(low, BoardDanger::LOW_ALPHA, 1e-4f);
        EXPECT_NEAR(high, BoardDanger::HIGH_ALPHA, 1e-4f);
        // Four steps in each 0.12 s stroke.
        EXPECT_GE(teethMoves, 60);
        EXPECT_LE(teethMoves, 68);
    }
}

TEST_F(BoardMotionTest, TheTeethStayInTheMouthAfterANewWindowSize) {
    StartEmptyRound();
    CatHead& cat = *game->catHead;
    Node* head = cat.GetNode();
    Vec2 offset1 = cat.teeth1->Position() - head->Position();
    Vec2 offset2 = cat.teeth2->Position() - head->Position();
    Vec2 where = head->Position();
    Screen::SetSize(1440, 1920);  // wider: the canvas grows and the head moves
    Step();
    ASSERT_NE(head->Position(), where);
    for (int round = 0; round < 2; ++round) {
        cat.Play();
        RunFor(0.5);
        cat.Stop();
        cat.Recover();
    }
    cat.Play();
    EXPECT_EQ(cat.teeth1->Position() - head->Position(), offset1);
    EXPECT_EQ(cat.teeth2->Position() - head->Position(), offset2);
}

TEST_F(BoardMotionTest, ADeathJoltsAndFlashesTheBoardBeforeTheReliveOfferGrowsIn) {
    StartEmptyRound();
    Column(8);
    Node* board = grids->GetNode();
    Vec2 place = board->AnchoredPosition();
    auto* flash = Find("DeathFlash")->GetComponent<Image>();
    Popup* relive = Popup::Find("Relive");
    Move({5, 0}, {6, 0});
    for (int frame = 0; frame < 600 && game->GetGameState() != GameState::Death; ++frame) {
        Step();
    }
    ASSERT_EQ(game->GetGameState(), GameState::Death);
    EXPECT_TRUE(audio().WasPlayed(DeathBeat::SOUND));
    // The offer is there from the death on, but shows only after the beat.
    EXPECT_TRUE(relive->IsShown());
    Node* shade = relive->GetNode()->Parent()->Find("Shade");
    auto* offer = relive->GetNode()->GetComponent<CanvasGroup>();
    ASSERT_NE(shade, nullptr);
    ASSERT_NE(offer, nullptr);
    double died = Now();
    std::vector<float> flashes;
    float moved = 0;
    while (Now() - died < DeathBeat::SECONDS - 0.02) {
        EXPECT_FLOAT_EQ(offer->Alpha(), 0);
        EXPECT_FALSE(shade->ActiveSelf());
        flashes.push_back(flash->GetNode()->ActiveSelf() ? flash->Alpha() : 0);
        moved = std::max(moved, std::abs(board->AnchoredPosition().x - place.x));
        Step();
    }
    int peaks = 0;
    for (size_t i = 1; i + 1 < flashes.size(); ++i) {
        peaks += flashes[i - 1] < flashes[i] && flashes[i] > flashes[i + 1] ? 1 : 0;
    }
    float brightest = *std::max_element(flashes.begin(), flashes.end());
    EXPECT_EQ(peaks, 1);  // one flash
    EXPECT_NEAR(brightest, DeathBeat::FLASH_ALPHA, 0.05f);
    EXPECT_GT(moved, 5);
    EXPECT_FALSE(flash->GetNode()->ActiveSelf());
    EXPECT_EQ(board->AnchoredPosition(), place);
    RunFor(Popup::ANIMATION_SECONDS + 0.1);
    EXPECT_FLOAT_EQ(offer->Alpha(), 1);
    EXPECT_TRUE(shade->ActiveSelf());
    EXPECT_EQ(game->GetGameState(), GameState::Death);
}

}  // namespace
}  // namespace tabby::test
