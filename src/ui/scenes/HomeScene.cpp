/*
 * Builds the home screen: cat, titles, level bar, the line about the daily board, the play button
 * and a grid of smaller buttons. The screen stays inactive until the MainBoard component has its
 * fields, and is then activated and returned. Play runs the caller's action, while the other
 * buttons call methods on the board through weak references.
 */
#include "ui/scenes/HomeScene.h"

#include <utility>

#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "localization/LocalizedUtil.h"
#include "ui/scenes/DialogParts.h"
#include "ui/scenes/RoundScene.h"
#include "ui/views/MainBoard.h"
#include "ui/widgets/NodeBuilders.h"
#include "ui/widgets/Palette.h"

namespace tabby {

namespace {

// Room for two lines of a label 40% longer than the English one.
constexpr Vec2 SIDE_BUTTON{440, 140};

}  // namespace

MainBoard* BuildHomeScreen(Node* area, std::function<void()> onPlay) {
    Node* screen = AddStretched(area, "MainBoard");
    screen->SetActive(false);
    // Calm: there is no board to worry about here.
    AddDecor(AddCentred(screen, "Cat", {0, 650}, {330, 270}), "Sprites/cat_head_calm");
    // Spans 60 to 520 in height, enough for the title, whose box ends at 505, and the best score,
    // whose box starts at 75. It is added before them so that they draw on top.
    AddTitlePlate(screen, {0, 290}, {980, 460});
    AddTitle(screen, "Title", {0, 430}, {940, 150}, LocalizedUtil::ToLocalized("game_name"), 110);

    AddTitle(screen, "LevelLabel", {0, 300}, {760, 70}, LocalizedUtil::ToLocalized("level"), 48);
    auto* board = screen->AddComponent<MainBoard>();
    board->expProgress = BuildLevelBar(screen, {0, 230});
    board->bestText = AddTitle(screen, "Best", {0, 120}, {940, 90}, "", 60);
    // Between the play button and the others.
    Node* daily = AddCentred(screen, "Daily", {0, -232}, {960, 72});
    AddDecor(daily, "Sprites/panel", Image::Type::Sliced, Palette::BOARD);
    board->dailyText =
        AddLabel(AddCentred(daily, "Text", {0, 0}, {900, 64}), "", 36, Palette::PANEL);

    Node* play = DialogButton(screen, "Play", {0, -90}, LocalizedUtil::ToLocalized("play"),
                              ButtonColour::Orange, {600, 190});
    // `onPlay` is moved into the handler and must not be used after this line.
    play->GetComponent<Button>()->OnClick().Add(std::move(onPlay));
    // Relies on DialogButton naming its text node "Label"; a change of that name there breaks this
    // line.
    play->Find("Label")->GetComponent<Text>()->SetFontSize(80);

    // The grid's centres lie at -235 and 235, with rows 170 apart. Buttons of 440 x 140 leave 30
    // between columns and 30 between rows, so a larger SIDE_BUTTON needs new positions too.
    OnClick(DialogButton(screen, "Setting", {-235, -350}, LocalizedUtil::ToLocalized("setting"),
                         ButtonColour::Olive, SIDE_BUTTON),
            board, &MainBoard::OnSettingClick);
    OnClick(DialogButton(screen, "Comment", {235, -350}, LocalizedUtil::ToLocalized("rate"),
                         ButtonColour::Olive, SIDE_BUTTON),
            board, &MainBoard::OnCommentClick);
    OnClick(DialogButton(screen, "Rank", {-235, -520}, LocalizedUtil::ToLocalized("leaderboard"),
                         ButtonColour::Olive, SIDE_BUTTON),
            board, &MainBoard::OnRankClick);
    OnClick(DialogButton(screen, "Share", {235, -520}, LocalizedUtil::ToLocalized("share_game"),
                         ButtonColour::Olive, SIDE_BUTTON),
            board, &MainBoard::OnShareClick);
    OnClick(
        DialogButton(screen, "DailyBoard", {-235, -690}, LocalizedUtil::ToLocalized("daily_board"),
                     ButtonColour::Olive, SIDE_BUTTON),
        board, &MainBoard::OnDailyClick);
    OnClick(DialogButton(screen, "Stats", {235, -690}, LocalizedUtil::ToLocalized("statistics"),
                         ButtonColour::Olive, SIDE_BUTTON),
            board, &MainBoard::OnStatsClick);
    // The board keeps this button as a field, unlike the others, so the assignment has to come
    // before the screen is activated.
    board->moreGameBtn =
        DialogButton(screen, "MoreGame", {0, -860}, LocalizedUtil::ToLocalized("more_games"),
                     ButtonColour::Olive, SIDE_BUTTON);
    OnClick(board->moreGameBtn, board, &MainBoard::OnMoreGameClick);
    // The last step, because the board wakes up here and by then needs its bar, texts and button.
    screen->SetActive(true);
    return board;
}

}  // namespace tabby
