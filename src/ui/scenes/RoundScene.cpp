/*
 * Puts the whole game together in code: the round's screen, the popups over it, and the flow that
 * moves between home, round and end. BuildGameScene is the root; it creates the data and services
 * first, then the screens and dialogs, then the GameController, and last starts what the scene's
 * entry asks for. The parts know each other through callbacks, many of which hold a Weak and do
 * nothing once their target is gone. Other callbacks look the GameController up when they run,
 * because it does not exist yet when they are made.
 */
#include "ui/scenes/RoundScene.h"

#include <memory>
#include <string>

#include "client/AnalytcsModule.h"
#include "client/Client.h"
#include "client/NativeBackPress.h"
#include "core/BoardKeys.h"
#include "core/Game.h"
#include "core/Grids.h"
#include "core/NextTip.h"
#include "core/Tutorial.h"
#include "data/ConfigController.h"
#include "data/Need.h"
#include "data/PublicDataController.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Screen.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FlowGraph.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleEmitter.h"
#include "engine/ui/Popup.h"
#include "engine/ui/Text.h"
#include "localization/LocalizedUtil.h"
#include "localization/UResources.h"
#include "ui/audio/AudioManager.h"
#include "ui/dialogs/ConfirmDialog.h"
#include "ui/dialogs/GemStoreDialog.h"
#include "ui/dialogs/LockDialog.h"
#include "ui/dialogs/PauseDialog.h"
#include "ui/dialogs/ReliveDialog.h"
#include "ui/dialogs/SettingDialog.h"
#include "ui/round/BeginFX.h"
#include "ui/round/BoardDanger.h"
#include "ui/round/CatHead.h"
#include "ui/round/Combo.h"
#include "ui/round/DeathBeat.h"
#include "ui/round/FirstTips.h"
#include "ui/round/GameBoard.h"
#include "ui/round/GameController.h"
#include "ui/round/WidgetPause.h"
#include "ui/scenes/AccountDialogs.h"
#include "ui/scenes/AudioParts.h"
#include "ui/scenes/BoardTemplates.h"
#include "ui/scenes/DialogParts.h"
#include "ui/scenes/EndScreen.h"
#include "ui/scenes/GemDialogs.h"
#include "ui/scenes/HomeScene.h"
#include "ui/scenes/KeloAdTemplates.h"
#include "ui/scenes/NextTipTemplates.h"
#include "ui/scenes/SmallDialogs.h"
#include "ui/scenes/StatsScreen.h"
#include "ui/scenes/ToolParts.h"
#include "ui/scenes/TutorialOverlay.h"
#include "ui/scenes/ViewLayers.h"
#include "ui/views/DialogKeys.h"
#include "ui/views/EndBoard.h"
#include "ui/views/MainBoard.h"
#include "ui/views/ReducedMotion.h"
#include "ui/widgets/ButtonFocus.h"
#include "ui/widgets/FocusRing.h"
#include "ui/widgets/GemValue.h"
#include "ui/widgets/LevelProgress.h"
#include "ui/widgets/NodeBuilders.h"
#include "ui/widgets/Palette.h"

namespace tabby {

namespace {

// The flow graph's end-of-round screen.
constexpr const char* END_SCREEN = "End";
// The board's frame is 1130 high around this centre, so it spans y -625 to 505; the banners and
// the rows above and below are placed by those edges.
constexpr float BOARD_Y = -60;
constexpr float TOP_ROW_Y = 885;
constexpr float TOOL_ROW_Y = -850;

// The banner is inactive while Combo is added and its fields are filled, and is switched on
// afterwards, so that the component comes alive with its texts and group in place.
Combo* BuildCombo(Node* area) {
    Node* banner = AddCentred(area, "Combo", {0, 260}, {620, 220});
    auto* group = banner->AddComponent<CanvasGroup>();
    // The banner lies over the cells, and the pointer has to reach the board through it.
    group->SetBlocksRaycasts(false);
    AddDecor(banner, "Sprites/banner", Image::Type::Sliced);
    Text* name = AddLabel(AddCentred(banner, "Name", {0, 40}, {580, 90}), "", 64, Color::White());
    name->SetOutline(Palette::OUTLINE, 3);
    Text* mul =
        AddLabel(AddCentred(banner, "Mul", {0, -50}, {580, 90}), "", 72, Palette::LIGHT_YELLOW);
    mul->SetOutline(Palette::OUTLINE, 3);
    banner->SetActive(false);
    auto* combo = banner->AddComponent<Combo>();
    combo->text1 = mul;
    combo->text2 = name;
    combo->group = group;
    banner->SetActive(true);
    return combo;
}

CatHead* BuildCatHead(Node* area) {
    Node* head = AddCentred(area, "CatHead", {380, 690}, {220, 180});
    Image* face = AddDecor(head, "Sprites/cat_head_calm");
    Node* teeth1 = AddCentred(head, "Teeth1", {-18, -42}, {48, 16});
    AddDecor(teeth1, "Sprites/teeth");
    Node* teeth2 = AddCentred(head, "Teeth2", {18, -42}, {48, 16});
    AddDecor(teeth2, "Sprites/teeth");
    // As in BuildCombo, the head stays off until CatHead has its teeth and faces.
    head->SetActive(false);
    auto* cat = head->AddComponent<CatHead>();
    cat->teeth1 = teeth1;
    cat->teeth2 = teeth2;
    cat->face = face;
    cat->calmFace = "Sprites/cat_head_calm";
    cat->worriedFace = "Sprites/cat_head";
    head->SetActive(true);
    return cat;
}

// The keys' and the game pad's focus on the buttons; it stands aside while the
// arrows are the board's.
void BuildButtonFocus(BoardKeys* keys) {
    ButtonFocus* focus = ButtonFocus::Create();
    // Once the board is gone nothing claims the arrows, and the buttons' focus keeps them.
    Weak<BoardKeys> board(keys);
    focus->standAside = [board] {
        const BoardKeys* k = board.Get();
        return k != nullptr && k->OwnsArrows();
    };
}

// Over the cells of the top three rows, under everything else on the board.
BoardDanger* BuildBoardDanger(const Grids& grids) {
    constexpr float LOWEST_ROW = 7;
    // Positions on the board count from its middle, so its top is height / 2. With cells of 100,
    // gaps of 10 and a height of 1090, the band's bottom is 110 * 7 - 5 - 545 = 220. It is then
    // 545 - 220 = 325 high, three cells with the gaps between them and half a gap below, and its
    // centre is at 382.5.
    Node* board = grids.GetNode();
    float height = board->Size().y;
    // From the middle of the gap under row 7.
    float bottom = (grids.cellSize + grids.space) * LOWEST_ROW - grids.space / 2 - height / 2;
    Node* tint = AddCentred(board, "Danger", {0, (bottom + height / 2) / 2},
                            {board->Size().x, height / 2 - bottom});
    Image* image = AddDecor(tint, "Sprites/danger_band", Image::Type::Simple, Palette::DANGER);
    // Index 0 stays with the child that is already first. BuildRoundScreen has put the light and
    // the ghost at 1 and 2 by now, and this moves them up to 2 and 3.
    tint->SetSiblingIndex(1);
    tint->SetActive(false);
    // The component sits on the board and not on the tint, so hiding the tint does not switch it
    // off.
    auto* danger = board->AddComponent<BoardDanger>();
    danger->tint = image;
    return danger;
}

// Over the board and its frame; the cats jolt inside the frame.
DeathBeat* BuildDeathBeat(Node* screen, const Node& frame, Node* board) {
    // The flash copies the frame's place and size once, here; a frame moved or resized later would
    // no longer be covered.
    Node* flash = AddCentred(screen, "DeathFlash", frame.AnchoredPosition(), frame.Size());
    Image* image = AddDecor(flash, "Sprites/panel", Image::Type::Sliced, Palette::DANGER);
    flash->SetActive(false);
    auto* beat = screen->AddComponent<DeathBeat>();
    beat->flash = image;
    // The board's own node is what shakes. The frame is its sibling, not its parent, and so stands
    // still.
    beat->shaken = board;
    return beat;
}

// Over the lower half of the board, clear of the combo banner above it, so
// that both can show at the same moment.
Node* BuildLevelUpWidget(Node* area, Game* game) {
    // It spans y -530 to -130. The first-time tip begins at -80 and the combo banner at 150, so
    // moving or enlarging one of the three means checking the other two.
    Node* widget = AddCentred(area, "WidgetPause", {0, -330}, {780, 400});
    widget->SetActive(false);
    AddDecor(widget, "Sprites/panel", Image::Type::Sliced, Palette::PANEL);
    auto* level = widget->AddComponent<WidgetPause>();
    level->_Game = game;
    level->group = widget->AddComponent<CanvasGroup>();
    Node* badge = AddCentred(widget, "Badge", {-265, 50}, {180, 180});
    AddDecor(badge, "Sprites/star_on");
    level->cutLevel_mid_text = AddLabel(AddStretched(badge, "Level"), "", 60, Palette::INK);
    level->currenLevelText =
        AddLabel(AddCentred(widget, "Title", {95, 95}, {520, 100}), "", 72, Palette::INK);
    level->scoreRateText =
        AddLabel(AddCentred(widget, "Rate", {95, 5}, {520, 80}), "", 50, Palette::WARM_INK);
    // The button and the back key below end in the same OnContinueBtnClick, but the key is held
    // back until the widget is revealed.
    Node* next =
        DialogButton(widget, "Continue", {0, -120}, LocalizedUtil::ToLocalized("_continue"),
                     ButtonColour::Orange, {420, 120});
    OnClick(next, level, &WidgetPause::OnContinueBtnClick);
    // The back key continues too, once the widget shows.
    Weak<WidgetPause> shown(level);
    widget->AddComponent<DialogKeys>()->onBack = [shown] {
        if (WidgetPause* w = shown.Get(); w != nullptr && w->Revealed()) {
            w->OnContinueBtnClick();
        }
    };
    Weak<WidgetPause> weakLevel(level);
    // The round reports a new level through this callback and does not need to know the widget's
    // type.
    game->setNewLevel = [weakLevel](int reached) {
        if (WidgetPause* w = weakLevel.Get()) {
            w->SetLevel(reached);
        }
    };
    return widget;
}

// Shown while the store does not take the round, over the preview: the tool
// buttons lie under it and no banner of the round appears there.
Node* BuildSaveBanner(Node* area, Game* game) {
    // It spans y -755 to -625: its top meets the lower edge of the board's frame, and its bottom
    // stays 20 above the tool buttons, which reach up to -775.
    Node* banner = AddCentred(area, "SaveProblem", {0, -690}, {940, 130});
    AddDecor(banner, "Sprites/panel", Image::Type::Sliced, Palette::PANEL);
    AddLabel(AddCentred(banner, "Title", {0, 26}, {880, 56}),
             LocalizedUtil::ToLocalized("save_failed"), 42, Palette::INK);
    AddLabel(AddCentred(banner, "Retry", {0, -30}, {880, 46}),
             LocalizedUtil::ToLocalized("save_retry"), 32, Palette::INK);
    banner->SetActive(false);
    Weak<Node> weakBanner(banner);
    // A failed save shows the banner and the next successful one hides it, so it stays up for as
    // long as saves keep failing.
    game->onSaveResult = [weakBanner](bool saved) {
        if (Node* b = weakBanner.Get()) {
            b->SetActive(!saved);
        }
    };
    return banner;
}

// The first-time tips, over the middle of the board: below the combo and the
// best-score banners, above the level-up widget, so that none covers another's
// text, and clear of the top rows and the tools they may speak of. A tip lets
// the pointer through to the board; the next touch or key takes it away.
void BuildFirstTips(Node* area, Game* game) {
    Node* banner = AddCentred(area, "FirstTip", {0, 30}, {860, 220});
    AddDecor(banner, "Sprites/panel", Image::Type::Sliced, Palette::PANEL);
    // FirstTips lives on the area and not on the banner, so it stays active while the banner is
    // hidden between tips.
    auto* tips = area->AddComponent<FirstTips>();
    tips->grids = game->grids;
    Weak<Game> round(game);
    // Tips are tied to moments when the round waits for a move, and the tutorial is left out
    // because it gives its own guidance. A round that is gone takes no moves.
    tips->takesMoves = [round] {
        const Game* g = round.Get();
        return g != nullptr && g->GetGameState() == GameState::Wait &&
               g->GetStartType() != StartType::Tutorial;
    };
    tips->banner = banner;
    // The text is shifted left to make room for the cross: it ends at x 334 and the cross begins
    // at 348.
    Node* body = AddCentred(banner, "Text", {-36, 0}, {740, 204});
    tips->text = AddLabel(body, "", 32, Palette::INK);
    tips->text->SetWrap(true);
    AddDecor(AddCentred(banner, "Close", {380, 0}, {64, 64}), "Sprites/close");
    Weak<FirstTips> weak(tips);
    banner->AddComponent<DialogKeys>()->onBack = [weak] {
        if (FirstTips* t = weak.Get()) {
            t->Dismiss();
        }
    };
    // The banner is hidden once it is fully built and wired, and FirstTips holds it for later.
    banner->SetActive(false);
}

// A cream pill with a caption or a picture on its left and a number on its right.
Text* AddCounter(Node* parent, const char* name, Vec2 centre, float width) {
    Node* pill = AddCentred(parent, name, centre, {width, 90});
    AddDecor(pill, "Sprites/panel", Image::Type::Sliced, Palette::PANEL);
    // The number takes the right half of the pill, less 30 at the edge. In a pill of 440 its
    // centre is 95 and its width 190, so it runs from x 0 to 190 where the pill ends at 220.
    Node* value = AddCentred(pill, "Value", {width / 4 - 15, 0}, {width / 2 - 30, 80});
    return AddLabel(value, "0", 46, Palette::INK, TextAnchor::MiddleRight);
}

// The tool's picture is its button; the count sits on a badge at its corner.
Image* AddToolButton(Node* parent, const char* name, float x, const char* sprite, Text*& count) {
    // Gives back the button's picture and, through `count`, the label on its badge, so GameBoard
    // can change both without searching for them.
    Node* button = AddCentred(parent, name, {x, TOOL_ROW_Y}, {150, 150});
    Image* image = AddPicture(button, sprite);
    button->AddComponent<Button>();
    Node* badge = AddCentred(button, "Badge", {52, -48}, {68, 68});
    AddDecor(badge, "Sprites/badge");
    count = AddLabel(AddStretched(badge, "Count"), "", 36, Color::White());
    return image;
}

// Adds GameBoard to the same node that carries Game, where BuildGameScene later looks for it. The
// Grids are needed because the gem picture made here is handed to them.
GameBoard* BuildBoardTop(Node* screen, Grids* grids) {
    Node* pause = AddCentred(screen, "Pause", {-455, TOP_ROW_Y}, {112, 112});
    AddPicture(pause, "Sprites/pause");
    pause->AddComponent<Button>();

    auto* board = screen->AddComponent<GameBoard>();
    OnClick(pause, board, &GameBoard::OnPauseClick);
    board->bestScoreText = AddCounter(screen, "Best", {-20, TOP_ROW_Y}, 440);
    // AddCounter returns just the number's text, so the pill is reached as the parent of the
    // text's node. Another node put between the two would make the caption land in the wrong
    // place.
    AddLabel(AddCentred(board->bestScoreText->GetNode()->Parent(), "Caption", {-110, 0}, {200, 80}),
             LocalizedUtil::ToLocalized("best"), 40, Palette::INK, TextAnchor::MiddleLeft);
    board->gemCountText = AddCounter(screen, "Gems", {380, TOP_ROW_Y}, 280);
    Node* gem = AddCentred(board->gemCountText->GetNode()->Parent(), "Gem", {-90, 0}, {72, 72});
    AddDecor(gem, "Sprites/gem");
    grids->gemPos = gem;

    board->tool1 =
        AddToolButton(screen, "Tool1", -250, "Sprites/tool_lightning", board->tool1CountText);
    board->tool2 = AddToolButton(screen, "Tool2", 0, "Sprites/tool_can", board->tool2CountText);
    board->tool3 = AddToolButton(screen, "Tool3", 250, "Sprites/tool_bell", board->tool3CountText);
    // A locked tool wears a padlock in place of its count.
    for (Image* tool : {board->tool2, board->tool3}) {
        // The padlock has the badge's centre and is larger, 76 against 68, so it covers the count
        // completely.
        Node* lock = AddCentred(tool->GetNode(), "Lock", {52, -48}, {76, 76});
        AddDecor(lock, "Sprites/lock");
        // The order matters: entry 0 belongs to tool 2 and entry 1 to tool 3. Tool 1 has no lock
        // and no entry.
        board->toolLocks.push_back(lock);
    }
    OnClick(board->tool1->GetNode(), board, &GameBoard::OnTool1Click);
    OnClick(board->tool2->GetNode(), board, &GameBoard::OnTool2Click);
    OnClick(board->tool3->GetNode(), board, &GameBoard::OnTool3Click);

    // Left of the score, across from the cat's head.
    Node* hint = AddCentred(screen, "Hint", {-420, 690}, {112, 112});
    AddPicture(hint, "Sprites/hint");
    hint->AddComponent<Button>();
    OnClick(hint, board, &GameBoard::OnHintClick);
    board->hintButton = hint;
    // Dark ink reads on the blue background; white would not.
    AddLabel(AddCentred(hint, "Caption", {0, -85}, {220, 50}), LocalizedUtil::ToLocalized("hint"),
             36, Palette::INK);
    return board;
}

}  // namespace

// Sets up the bar with its two level numbers and an empty fill; the numbers 1 and 2 stand there
// until a real level is set.
LevelProgress* BuildLevelBar(Node* parent, Vec2 centre) {
    Node* bar = AddCentred(parent, "LevelProgress", centre, {760, 60});
    AddDecor(bar, "Sprites/bar_track", Image::Type::Sliced);
    Node* fill = bar->AddChild("Fill");
    fill->Stretch();
    // The fill follows the track's size less 16 each way, which leaves a rim of 8 on every side:
    // 744 by 44 inside 760 by 60.
    fill->SetSizeDelta({-16, -16});
    auto* level = bar->AddComponent<LevelProgress>();
    level->progress = AddDecor(fill, "Sprites/bar_fill", Image::Type::Filled);
    level->leftText = AddLabel(AddCentred(bar, "Left", {-330, 0}, {90, 60}), "1", 40, Palette::INK);
    level->rightText =
        AddLabel(AddCentred(bar, "Right", {330, 0}, {90, 60}), "2", 40, Palette::INK);
    // This comes after the fill and both labels are assigned, since it works on the finished bar.
    level->ClearProgress();
    return level;
}

// Joins the relive dialog and the round in both directions: the round opens the dialog through
// `offerRelive`, and the player's answer comes back as ReliveGame or `onGiveUpRelive`. The
// dialog's two handlers are given in that order, accept first.
void BuildRelivePopup(Node* canvas, Game* game) {
    Weak<Game> weakGame(game);
    ReliveDialog* dialog = BuildReliveDialog(
        canvas,
        [weakGame] {
            if (Game* g = weakGame.Get()) {
                g->ReliveGame();
            }
        },
        [weakGame] {
            Game* g = weakGame.Get();
            // The callback is read when the player declines, not when the popup is built, so it
            // may be set or replaced after this call. Left unset, declining does nothing here.
            if (g != nullptr && g->onGiveUpRelive) {
                g->onGiveUpRelive();
            }
        });
    // The death's beat plays out on the board before the offer grows in; its
    // countdown runs from the death on.
    dialog->GetNode()->GetComponent<Popup>()->growInDelay = DeathBeat::SECONDS;
    // The popup shows first and the dialog then learns the relives used, as the
    // dialog expects.
    Weak<ReliveDialog> weakDialog(dialog);
    game->offerRelive = [weakDialog](int reliveCount) {
        if (ReliveDialog* d = weakDialog.Get()) {
            d->GetNode()->GetComponent<Popup>()->Show();
            d->SetReliveTimes(reliveCount);
        }
    };
}

// The four buttons fall into two kinds: Continue and Feedback act directly, while Restart and Home
// go through `ask` and the confirm dialog. The rows are 160 apart and the buttons 140 high, which
// leaves 20 between them.
void BuildPausePopup(Node* canvas) {
    Node* layer = PopupLayerOf(canvas);
    Node* panel = AddCentred(layer, "PauseDialog", {0, 0}, {860, 920});
    panel->SetActive(false);
    auto* popup = panel->AddComponent<Popup>("Pause");
    AddPicture(panel, "Sprites/panel", Image::Type::Sliced, Palette::PANEL);
    auto* dialog = panel->AddComponent<PauseDialog>();
    AddLabel(AddCentred(panel, "Title", {0, 330}, {760, 120}),
             LocalizedUtil::ToLocalized("pause_title"), 72, Palette::INK);
    constexpr Vec2 WIDE{600, 140};
    Weak<Popup> weakPopup(popup);
    // Continue uses the ordinary Hide, since nothing has to wait for the popup to be gone.
    auto hide = [weakPopup] {
        if (Popup* p = weakPopup.Get()) {
            p->Hide();
        }
    };
    // Restart and Home act on the board behind it: it is gone before they do.
    auto hideAtOnce = [weakPopup] {
        if (Popup* p = weakPopup.Get()) {
            p->HideAtOnce();
        }
    };
    auto button = [&](const char* name, float y, const char* key, ButtonColour colour) {
        Node* node =
            DialogButton(panel, name, {0, y}, LocalizedUtil::ToLocalized(key), colour, WIDE);
        return node->GetComponent<Button>();
    };
    Button* resume = button("Continue", 160, "_continue", ButtonColour::Orange);
    resume->OnClick().Add(hide);
    BackPresses(panel, resume);
    // Both ways out of the round ask first: the round ends there, its score
    // counted as a finished round's.
    Weak<ConfirmDialog> confirm(BuildConfirmPopup(canvas));
    Weak<PauseDialog> weakDialog(dialog);
    // Nothing is hidden or ended when the question appears. On a yes the pause popup goes first
    // and `then` runs after it; without a yes the round is still there behind the popup. `then` is
    // moved into the stored answer because it has to outlive this call.
    auto ask = [confirm, hideAtOnce](const char* question, const char* yes,
                                     std::function<void()> then) {
        ConfirmDialog* c = confirm.Get();
        if (c == nullptr) {
            return;
        }
        // The score is read as the question is put, so the text shows what the round has reached
        // by then and not what it had when the popup was built.
        int score = Need<GameController>("The pause dialog").gameBoard->Game->Data.Score;
        c->Ask(LocalizedUtil::ToLocalized(question),
               LocalizedUtil::ToLocalized("leave_round_score", score),
               LocalizedUtil::ToLocalized(yes), [hideAtOnce, then = std::move(then)] {
                   hideAtOnce();
                   then();
               });
    };
    button("Restart", 0, "restart", ButtonColour::Olive)->OnClick().Add([ask, weakDialog] {
        ask("restart_title", "restart", [weakDialog] {
            if (PauseDialog* d = weakDialog.Get()) {
                d->OnRestartClick();
            }
        });
    });
    button("Home", -160, "home", ButtonColour::Olive)->OnClick().Add([ask] {
        ask("home_title", "home", [] {
            // BackHall comes before GoTo: the round is dealt with while its screen is still the
            // current one, and the home screen is shown after that.
            GameController& controller = Need<GameController>("The pause dialog");
            controller.BackHall();
            controller.GoTo(GameController::MAIN);
        });
    });
    OnClick(button("Feedback", -320, "feedback", ButtonColour::Olive)->GetNode(), dialog,
            &PauseDialog::OnFeedbackClick);
}

namespace {

// The names must match those BuildRoundScreen gives the Game in `beginFxPre` and `mergeFX`; a
// template renamed here has to be renamed there too.
void RegisterRoundTemplates() {
    Templates::Register("FX/BeginFX", [](Node* parent) {
        Node* banner = AddCentred(parent, "BeginFX", {0, 260}, {640, 160});
        banner->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
        AddDecor(banner, "Sprites/banner", Image::Type::Sliced);
        auto* fx = banner->AddComponent<BeginFX>();
        fx->scoreText =
            AddLabel(AddCentred(banner, "Best", {0, 6}, {600, 120}), "", 60, Color::White());
        fx->scoreText->SetOutline(Palette::OUTLINE, 3);
        return banner;
    });
    Templates::Register("FX/MergeFX", [](Node* parent) {
        Node* fx = AddCentred(parent, "MergeFX", {0, 0}, {10, 10});
        auto* emitter = fx->AddComponent<ParticleEmitter>();
        // With a rate of 0 the burst at time 0 is the whole effect: ten sparks that live 0.3 to
        // 0.6 seconds, shrinking from 34 to 6 as they fade.
        emitter->SetSettings({.sprite = "Sprites/merge_spark",
                              .duration = 0.1f,
                              .loop = false,
                              .rate = 0,
                              .bursts = {{.time = 0, .count = 10}},
                              .lifetimeMin = 0.3f,
                              .lifetimeMax = 0.6f,
                              .speedMin = 120,
                              .speedMax = 320,
                              .sizeStart = 34,
                              .sizeEnd = 6,
                              .colorStart = Palette::LIGHT_YELLOW,
                              .colorEnd = Palette::GOLD_CLEAR,
                              .spinMin = -180,
                              .spinMax = 180});
        Weak<Node> weak(fx);
        // The last spark is gone after 0.6 seconds, so 0.8 removes the node when nothing of it
        // shows. A longer lifetime above needs a longer delay here. The Weak covers a node
        // destroyed earlier, for instance with its parent.
        Tweens::DelayedCall(0.8f, [weak] { Destroy(weak.Get()); });
        return fx;
    });
}

// The dialogs the round opens, and those the screens around it open. Gives
// the tutorial's dialog.
TutorialDialog* BuildSmallDialogs(Node* canvas, Game& game, GameBoard* board) {
    // Templates are registered before the popups are built and before play can open a dialog made
    // from them.
    RegisterDialogTemplates();
    RegisterKeloAdTemplates();
    RegisterAccountDialogTemplates();
    BuildCommentPopup(canvas);
    BuildSettingPopup(canvas)->startTutorial = [] {
        // The tutorial is played on the round's screen, so that screen is brought up before
        // StartTutorial runs.
        GameController& controller = Need<GameController>("The setting dialog");
        controller.GoTo(GameController::GAME);
        controller.StartTutorial();
    };
    // The lock dialog and the round are linked both ways: the round tells the dialog which tool it
    // is about, and the dialog can press that tool's button on the GameBoard.
    Weak<LockDialog> lock(BuildLockPopup(canvas));
    game.setLockTool = [lock](ToolType type) {
        if (LockDialog* dialog = lock.Get()) {
            dialog->Set(type);
        }
    };
    Weak<GameBoard> weakBoard(board);
    if (LockDialog* dialog = lock.Get()) {
        dialog->pressToolButton = [weakBoard](ToolType type) {
            if (GameBoard* b = weakBoard.Get()) {
                b->OnToolClick(type);
            }
        };
    }
    BuildPausePopup(canvas);
    return BuildTutorialPopup(canvas);
}

// What the round asks of the flow and of the client.
void WireRound(Game& game) {
    game.checkAd = [] { Need<GameController>("The round").CheckAd(); };
    // The value is read from the client at every call, so a changed configuration counts at once.
    // Without a client it is 0.
    game.showInterTimes = [] {
        Client* client = Client::Ins();
        return client != nullptr ? client->Config.ShowInterTimes : 0;
    };
}

// Creates the controller and gives it the three screens. It has to run after they are built,
// because their nodes are added to the flow graph here, and before the first GoTo.
GameController* BuildFlow(MainBoard* home, GameBoard* board, EndBoard* end) {
    Node* root = Engine::Current().CreateRoot("GameController");
    auto* flow = root->AddComponent<FlowGraph>();
    auto* controller = root->AddComponent<GameController>();
    controller->mainBoard = home;
    controller->gameBoard = board;
    controller->statTrigger = AnalytcsModule::ReportRoundEvent;
    controller->roundRecorder = AnalytcsModule::RecordRound;
    Weak<MainBoard> weakHome(home);
    Weak<GameBoard> weakBoard(board);
    // The home screen updates its level each time it is shown, so a level gained in a round
    // appears on the way back.
    flow->AddScreen(GameController::MAIN, home->GetNode()).onShown.Add([weakHome] {
        if (MainBoard* b = weakHome.Get()) {
            b->UpdateLevel();
        }
    });
    // The round's board hears of both its showing and its hiding, unlike the home and end screens,
    // which are told just of their showing.
    FlowGraph::Screen& round = flow->AddScreen(GameController::GAME, board->GetNode());
    round.onShown.Add([weakBoard] {
        if (GameBoard* b = weakBoard.Get()) {
            b->OnShow();
        }
    });
    round.onHidden.Add([weakBoard] {
        if (GameBoard* b = weakBoard.Get()) {
            b->OnGameBoardHide();
        }
    });
    Weak<EndBoard> weakEnd(end);
    flow->AddScreen(END_SCREEN, end->GetNode()).onShown.Add([weakEnd] {
        if (EndBoard* b = weakEnd.Get()) {
            b->OnEndBoardShow();
        }
    });
    // The end of a round is the one change of screen wired as a transition. The others shown here
    // are direct GoTo calls from buttons and entry points.
    flow->AddTransition(GameController::GAME, GameController::GAME_OVER, END_SCREEN);
    // The controller passes the data from before and after the round together, so the end screen
    // can animate from one to the other.
    controller->endBoardOverAni = [weakEnd](ScoreData oldData, ScoreData newData, int score,
                                            int lastScore, int bestScore) {
        if (EndBoard* b = weakEnd.Get()) {
            b->OverAni(oldData, newData, score, lastScore, bestScore);
        }
    };
    end->checkAd = [] { Need<GameController>("The end board").CheckAd(); };
    return controller;
}

// The player's gems and the free-gem button in the home screen's top corners;
// the free gems fly to the count.
void BuildGemCorner(Node* home) {
    GemValue* gems = BuildGemValue(home, {-370, 860});
    // The flight's target is found by the name "Gem" under the counter, so that child has to keep
    // its name.
    BuildAdGemTimer(home, {400, 830}, gems->GetNode()->Find("Gem"));
}

// Home leaves the choice of the first screen to the controller, while Round and Tutorial go
// straight to the round's screen.
enum class Entry { Home, Round, Tutorial };

// The order carries dependencies: the data components come before the code that reads them, the
// screens before the flow that holds them, and the callbacks before the first round can start. New
// parts belong before the controller's start at the end, or the first round runs without them.
void BuildGameScene(Entry entry) {
    Engine& engine = Engine::Current();
    Node* data = engine.CreateRoot("Data");
    auto config = UResources::Load<TextAsset>("config", ConfigController::TextFault);
    // If the config cannot be loaded, the controller gets an empty JSON object instead of no text.
    data->AddComponent<ConfigController>(config != nullptr ? config->Text() : std::string("{}"));
    data->AddComponent<PublicDataController>();
    ReducedMotion::Apply();
    AudioManager* audio = BuildAudioManager(nullptr);
    // The view layers' main stack starts the game: language, texts, client.
    BuildViewLayers();
    Node* canvas = engine.CreateRoot("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<NativeBackPress>();
    // The background stretches over the whole canvas, while the screens live in an area of the
    // fixed design size, so what lies outside that area is still painted.
    Node* background = canvas->AddChild("Background");
    background->Stretch();
    background->AddComponent<Image>()->SetColor(Palette::BACKGROUND);
    Node* area = canvas->AddChild("GameArea");
    area->SetSize(Screen::DESIGN_SIZE);
    Game* game = BuildRoundScreen(area);
    auto* board = game->GetNode()->GetComponent<GameBoard>();
    // The screen is switched before the round is started, here and in the daily and continue
    // handlers below, so that the new round begins on a visible board.
    MainBoard* home = BuildHomeScreen(area, [] {
        GameController& controller = Need<GameController>("The play button");
        controller.GoTo(GameController::GAME);
        controller.StartGame();
    });
    home->onDaily = [] {
        GameController& controller = Need<GameController>("The daily board button");
        controller.GoTo(GameController::GAME);
        controller.StartDaily();
    };
    EndBoard* end = BuildEndScreen(
        area,
        [] {
            GameController& controller = Need<GameController>("The end board's continue button");
            controller.GoTo(GameController::GAME);
            controller.StartGame();
        },
        [] { Need<GameController>("The end board's home button").GoTo(GameController::MAIN); });
    BuildGemCorner(home->GetNode());
    BuildRelivePopup(canvas, game);
    // BuildSmallDialogs runs first, as an argument: it builds the popups and yields the tutorial's
    // dialog, which the overlay needs.
    Tutorial* tutorial =
        BuildTutorialOverlay(area, *game, *BuildSmallDialogs(canvas, *game, board));
    tutorial->finishTutorial = [] { Need<GameController>("The tutorial").FinishTutorial(); };
    BuildRewardPopup(canvas, end);
    BuildStatsPopup(canvas);
    Weak<GemStoreDialog> store(BuildGemStorePopup(canvas));
    // The board names the tool before the gem store is used for it, so one dialog serves all the
    // tools.
    board->setGemStoreTool = [store](ToolType type) {
        if (GemStoreDialog* dialog = store.Get()) {
            dialog->Set(type);
        }
    };
    // BoardKeys was added in BuildRoundScreen, on the Game's own node, and is fetched from there.
    BuildButtonFocus(game->GetNode()->GetComponent<BoardKeys>());
    WireRound(*game);
    GameController* controller = BuildFlow(home, board, end);
    audio->PlayRandomMusic();
    if (entry == Entry::Home) {
        // The first screen: the tutorial for a new player, else the round that
        // may be resumed, else the home board.
        controller->OnStart();
        // The controller has chosen and started the first screen, so the code below must not
        // switch to the round as well.
        return;
    }
    controller->GoTo(GameController::GAME);
    if (entry == Entry::Tutorial) {
        // This is tested before CanRecover, so the tutorial starts even when a saved round could
        // be resumed.
        controller->StartTutorial();
    } else if (game->Data.CanRecover()) {
        // A saved round is resumed by the Game itself, in place of a new one from StartGame;
        // running both would start over what was just restored.
        game->Recover();
    } else {
        controller->StartGame();
    }
}

}  // namespace

// Builds the round's screen and returns its Game. Game, GameBoard, BoardKeys, DeathBeat and
// FirstTips share the one node "GameBoard", and callers reach the others through the Game's node.
// The relive popup, the lock dialog and the flow are not part of it; BuildGameScene adds them.
Game* BuildRoundScreen(Node* area) {
    RegisterRoundTemplates();
    Node* screen = area->AddChild("GameBoard");
    screen->Stretch();

    LevelProgress* levelBar = BuildLevelBar(screen, {0, 800});
    AddTitlePlate(screen, {0, 690}, {400, 140});
    Text* score =
        AddLabel(AddCentred(screen, "Score", {0, 690}, {700, 130}), "0", 110, Color::White());
    score->SetOutline(Palette::SCORE_OUTLINE, 4);

    // The frame is added before the board and so lies behind it. It is kept as a sibling so the
    // board can shake inside it.
    Node* frame = AddCentred(screen, "BoardFrame", {0, BOARD_Y}, {910, 1130});
    AddDecor(frame, "Sprites/panel", Image::Type::Sliced, Palette::BOARD);
    Grids* grids = BuildBoard(screen);
    grids->GetNode()->SetAnchoredPosition({0, BOARD_Y});
    Node* board = grids->GetNode();

    // The highlight and the ghost lie under the blocks.
    Node* light = board->AddChild("Light");
    light->SetSize({100, board->Size().y});
    AddDecor(light, "", Image::Type::Simple, Palette::SLIDE_LIGHT);
    // Index 1 puts the highlight above the board's first child and below the rest, and the ghost
    // follows at 2. Both are off until the Game shows them.
    light->SetSiblingIndex(1);
    light->SetActive(false);
    Node* shadowNode = board->AddChild("Shadow");
    Image* shadow = AddDecor(shadowNode, "", Image::Type::Simple, Palette::LANDING_GHOST);
    shadowNode->SetSiblingIndex(2);
    shadowNode->SetActive(false);
    BoardDanger* danger = BuildBoardDanger(*grids);

    // The hint's ghost and the keys' focus ring lie over the blocks.
    Node* ghostNode = board->AddChild("HintGhost");
    Image* hintGhost = AddDecor(ghostNode, "", Image::Type::Simple, Palette::HINT_GHOST);
    ghostNode->SetActive(false);
    auto* ring = board->AddChild("FocusRing")->AddComponent<FocusRing>();

    NextTip* nextTip = BuildNextTip(screen, grids);
    // The strip hangs 45 below the board's lower edge. A board 1090 high gives -60 - 545 - 45 =
    // -650, so the strip's top at -638 is clear of the frame's edge at -625.
    nextTip->GetNode()->SetAnchoredPosition({0, BOARD_Y - board->Size().y / 2 - 45});

    // Nothing is drawn here; the node marks a point below the tool row for the Grids to use.
    Node* mouth = AddCentred(screen, "Mouth", {0, -900}, {10, 10});
    grids->mouth = mouth;

    auto* game = screen->AddComponent<Game>();
    game->grids = grids;
    game->statTrigger = AnalytcsModule::ReportRoundEvent;
    // The round and its Grids report to the same place, each through its own callback.
    grids->statTrigger = AnalytcsModule::ReportRoundEvent;
    game->nextTip = nextTip;
    game->light = light;
    game->shadow = shadow;
    game->levelProgress = levelBar;
    game->scoreText = score;
    game->beginFxPre = "FX/BeginFX";
    // The Game knows the banner as a plain node. The cast to BeginFX works because the
    // "FX/BeginFX" template puts that component on the node it returns, and a changed template
    // must keep it there.
    game->setBeginBest = [](Node* banner, int bestScore) {
        banner->GetComponent<BeginFX>()->SetBest(bestScore);
    };
    game->mergeFX = "FX/MergeFX";
    game->comboFX = BuildCombo(screen);
    game->catHead = BuildCatHead(screen);
    DeathBeat* beat = BuildDeathBeat(screen, *frame, board);
    // The Game holds callbacks in place of pointers to the effects, so a death or a danger
    // reported after an effect is destroyed passes quietly.
    Weak<DeathBeat> weakBeat(beat);
    game->showDeath = [weakBeat] {
        if (DeathBeat* b = weakBeat.Get()) {
            b->Play();
        }
    };
    Weak<BoardDanger> weakDanger(danger);
    game->showDanger = [weakDanger](bool high) {
        if (BoardDanger* d = weakDanger.Get()) {
            d->Show(high);
        }
    };
    // This has to come before the lines that use its tool buttons, such as `tool1Pos`, `bellImage`
    // and SetUpTools.
    GameBoard* gameBoard = BuildBoardTop(screen, grids);
    gameBoard->hintGhost = hintGhost;
    screen->AddComponent<BoardKeys>()->ring = ring;
    // The lightning starts from its button, the bell flies from its own.
    game->tool1Pos = gameBoard->tool1->GetNode();
    game->bellImage = gameBoard->tool3;
    Weak<GameBoard> weakBoard(gameBoard);
    // This is the far end of the relive dialog's refusal: the dialog calls the Game's callback,
    // and the GameBoard carries on from there.
    game->onGiveUpRelive = [weakBoard] {
        if (GameBoard* b = weakBoard.Get()) {
            b->OnGiveUpRelive();
        }
    };
    game->widgetPause = BuildLevelUpWidget(screen, game);
    // The tools are set up once both the Game and the GameBoard have their fields, since the call
    // is given both.
    SetUpTools(*game, *gameBoard);
    BuildFirstTips(screen, game);
    BuildSaveBanner(screen, game);
    return game;
}

// Registers builders and builds nothing yet; a scene's nodes are made when its function runs. The
// three scenes share one builder and differ just in how play begins.
void RegisterRoundScene() {
    Scenes::Register("Menu", [] { BuildGameScene(Entry::Home); });
    Scenes::Register("Game", [] { BuildGameScene(Entry::Round); });
    // The first round a player plays, straight away.
    Scenes::Register("Tutorial", [] { BuildGameScene(Entry::Tutorial); });
}

}  // namespace tabby
