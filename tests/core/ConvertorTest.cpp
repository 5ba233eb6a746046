/*
 * Checks the conversions between screen points, board points and cells, then the input events that
 * carry their results. Board points have their origin at the board's centre, and cells count from
 * the lower left with centres 110 units apart. The input test sends a gesture through the event
 * system and records what the handler reports.
 */
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "core/InputHandler.h"
#include "data/GameError.h"
#include "engine/scene/Screen.h"
#include "engine/ui/EventSystem.h"

namespace tabby::test {
namespace {

using ConvertorTest = BoardTest;

TEST_F(ConvertorTest, PointsMapToCells) {
    struct Case {
        Vec2 local;
        Coord byLocal;
        Coord byScreen;
    };
    const float left = -W / 2;
    const float bottom = -H / 2;
    // Thresholds lie 105 + 110 * k from the left or bottom edge. The local lookup gives a
    // threshold to the cell before it, the screen lookup to the cell after, so 875 = 105 + 7 * 110
    // is still column 7 by local point but Invalid by screen. The origin is 435 from the left, the
    // threshold with k = 3: column 3 by local point, 4 by screen.
    const Case cases[] = {
        {{left, bottom}, {0, 0}, {0, 0}},
        // Exactly on a threshold: the lower cell by local point, the upper by screen.
        {{left + 105, 10}, {0, 5}, {1, 5}},
        {{10, bottom + 105}, {4, 0}, {4, 1}},
        {{left - 5, 10}, {0, 5}, Coord::Invalid},
        {{10, bottom - 5}, {4, 0}, Coord::Invalid},
        {{left + 874.5f, 10}, {7, 5}, {7, 5}},
        {{left + 875, 10}, {7, 5}, Coord::Invalid},
        {{left + 875.5f, 10}, Coord::Invalid, Coord::Invalid},
        {{10, bottom + 1094.5f}, {4, 9}, {4, 9}},
        {{10, bottom + 1095}, {4, 9}, Coord::Invalid},
        {{10, bottom + 1095.5f}, Coord::Invalid, Coord::Invalid},
        {{0, 0}, {3, 4}, {4, 5}},
        {{left + 104.9f, bottom + 215.1f}, {0, 2}, {0, 2}},
        {{W / 2, H / 2}, {7, 9}, {7, 9}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(convertor().GetCoordByLocalPos(c.local), c.byLocal)
            << c.local.x << "," << c.local.y;
        EXPECT_EQ(convertor().GetCoordByScreenPos(ScreenOf(c.local)), c.byScreen)
            << c.local.x << "," << c.local.y;
    }
}

TEST_F(ConvertorTest, CellsMapToCentres) {
    EXPECT_EQ(convertor().GetLocalPositionByCoord({0, 0}), (Vec2{-385, -495}));
    EXPECT_EQ(convertor().GetLocalPositionByCoord({7, 9}), (Vec2{385, 495}));
    // With a length, the result is the centre of the whole block: three cells from column 2 centre
    // on column 3, -385 + 3 * 110 = -55.
    EXPECT_EQ(convertor().GetLocalPositionByCoord({2, 3}, 3), (Vec2{-55, -165}));
    for (int length = 1; length <= 4; ++length) {
        Vec2 centre = convertor().GetLocalPositionByCoord({1, 1}, length);
        EXPECT_FLOAT_EQ(centre.x, -385 + P + P * (length - 1) / 2.0f);
    }
}

TEST_F(ConvertorTest, ScreenPointsFollowTheBoardTransform) {
    // The offset is undone before the scale: (120, -180) less (100, -200) is (20, 20), halved to
    // (10, 10).
    grids->GetNode()->SetAnchoredPosition({100, -200});
    grids->GetNode()->SetLocalScale({2, 2});
    EXPECT_EQ(convertor().GetLocalPositionByScreenPosition(ScreenOf({100, -200})), (Vec2{0, 0}));
    EXPECT_EQ(convertor().GetLocalPositionByScreenPosition(ScreenOf({120, -180})), (Vec2{10, 10}));
    // A window of twice the design size: two pixels per canvas unit.
    Screen::SetSize(2160, 3840);
    EXPECT_EQ(convertor().GetLocalPositionByScreenPosition(ScreenOf({120, -180}) * 2),
              (Vec2{10, 10}));
}

TEST_F(ConvertorTest, UnconvertibleScreenPointIsAnError) {
    // A collapsed board has no point under the pointer.
    grids->GetNode()->SetLocalScale({0, 1});
    // The text is checked as well as the type: coordinates appear with one decimal, -3 as -3.0.
    // FAIL reports a call that returned without throwing.
    try {
        convertor().GetLocalPositionByScreenPosition({12.5f, -3});
        FAIL() << "no error";
    } catch (const GameError& e) {
        EXPECT_STREQ(e.what(), "非法的屏幕坐标(12.5, -3.0)");
    }
    EXPECT_THROW(convertor().GetCoordByScreenPos({0, 0}), GameError);
}

TEST_F(ConvertorTest, BlockCellIsItsHead) {
    Block* block = Put(2, 3, {4, 7});
    EXPECT_EQ(convertor().GetCoordByBlock(*block), (Coord{4, 7}));
    // Clearing by the middle cell takes the whole block out of the table. The Block object still
    // exists, but the conversion throws for it and does not return Invalid.
    rules().ClearBlockState({5, 7});
    try {
        convertor().GetCoordByBlock(*block);
        FAIL() << "no error";
    } catch (const GameError& e) {
        EXPECT_STREQ(e.what(), "不存在的方块");
    }
}

TEST_F(ConvertorTest, HeadPositionOfADraggedBlockSnapsToTheNearestCell) {
    Block* block = Put(1, 4, {2, 3});
    EXPECT_EQ(rules().GetBlockHeadPos(*block), convertor().GetLocalPositionByCoord({2, 3}));
    // The head's centre is at x = -385 + 2 * 110 = -165, and the threshold to column 3 is 55
    // further on. A drag of 60 crosses it; going back 10 leaves 50, which is column 2 again.
    Node* node = block->GetNode();
    node->SetAnchoredPosition(node->AnchoredPosition() + Vec2{60, 0});
    EXPECT_EQ(convertor().GetCoordByLocalPos(rules().GetBlockHeadPos(*block)), (Coord{3, 3}));
    node->SetAnchoredPosition(node->AnchoredPosition() - Vec2{10, 0});
    EXPECT_EQ(convertor().GetCoordByLocalPos(rules().GetBlockHeadPos(*block)), (Coord{2, 3}));
}

using InputHandlerTest = BoardTest;

TEST_F(InputHandlerTest, GesturesArriveAsCellsAndBoardPoints) {
    auto* input = grids->GetNode()->GetComponent<InputHandler>();
    ASSERT_NE(input, nullptr);
    struct Event {
        char kind;
        Coord cell;
        Vec2 local;
        Vec2 delta;
    };
    std::vector<Event> events;
    input->downGrids.Add([&](Coord c, Vec2 p) { events.push_back({'d', c, p, {}}); });
    input->dragGrids.Add([&](Coord c, Vec2 p, Vec2 d) { events.push_back({'m', c, p, d}); });
    input->upGrids.Add([&](Coord c, Vec2 p) { events.push_back({'u', c, p, {}}); });

    // Through the event system: the board's image catches the pointer, the
    // blocks on it let it through.
    Put(1, 2, {3, 0});
    // x = -50 is 385 from the left edge, between the thresholds 325 and 435, so column 3; the
    // moves to -40 and -25 stay in it.
    EventSystem::PointerDown(ScreenOf({-50, -500}));
    EventSystem::PointerMove(ScreenOf({-40, -500}));
    EventSystem::PointerMove(ScreenOf({-25, -500}));
    // This release is 65 units left of the board. It is still reported, with an Invalid cell and
    // its true board point.
    EventSystem::PointerUp(ScreenOf({-500, -500}));
    // Sent to the handler directly, as the pointer is already up. The last move was at -25, so the
    // delta is -490 + 25 = -465; measured from the release it would be 10.
    input->OnDrag(PointerEvent{ScreenOf({-490, -500}), {}, {}});
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].kind, 'd');
    EXPECT_EQ(events[0].cell, (Coord{3, 0}));
    EXPECT_EQ(events[0].local, (Vec2{-50, -500}));
    EXPECT_EQ(events[1].delta, (Vec2{10, 0}));
    EXPECT_EQ(events[2].delta, (Vec2{15, 0}));
    EXPECT_EQ(events[2].cell, (Coord{3, 0}));
    EXPECT_EQ(events[3].kind, 'u');
    EXPECT_EQ(events[3].cell, Coord::Invalid);
    EXPECT_EQ(events[3].local, (Vec2{-500, -500}));
    // The release does not move the reference point of the drags.
    EXPECT_EQ(events[4].delta, (Vec2{-465, 0}));
}

}  // namespace
}  // namespace tabby::test
