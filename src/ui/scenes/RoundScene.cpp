#include "ui/scenes/RoundScene.h"

#include <algorithm>
#include <memory>
#include <string>

#include "client/AnalytcsModule.h"
#include "client/Client.h"
#include "client/NativeBackPress.h"
#include "core/Game.h"
#include "core/Grids.h"
#include "core/NextTip.h"
#include "data/ConfigController.h"
#include "data/Need.h"
#include "data/PublicDataController.h"
#include "engine/animation/ParticleEmitter.h"
#include "engine/animation/Tweens.h"
#include "engine/audio/AudioSource.h"
#include "engine/resources/Paths.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Screen.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Popup.h"
#include "engine/ui/Text.h"
#include "localization/LocalizedUtil.h"
#include "localization/UResources.h"
#include "platform/DesktopPlatformSide.h"
#include "ui/AudioManager.h"
#include "ui/BeginFX.h"
#include "ui/CatHead.h"
#include "ui/Combo.h"
#include "ui/LevelProgress.h"
#include "ui/LockDialog.h"
#include "ui/NewLevel.h"
#include "ui/Palette.h"
#include "ui/scenes/AudioParts.h"
#include "ui/scenes/BoardTemplates.h"
#include "ui/scenes/EndScreen.h"
#include "ui/scenes/NextTipTemplates.h"
#include "ui/scenes/SceneParts.h"
#include "ui/scenes/SmallDialogs.h"
#include "ui/scenes/ViewLayers.h"

namespace tabby {

namespace {

constexpr float BOARD_Y = -60;

LevelProgress* BuildLevelBar(Node* area) {
    Node* bar = AddCentred(area, "LevelProgress", {0, 800}, {760, 60});
    AddDecor(bar, "Sprites/bar_track", Image::Type::Sliced);
    Node* fill = bar->AddChild("Fill");
    fill->Stretch();
    fill->SetSizeDelta({-16, -16});
    auto* level = bar->AddComponent<LevelProgress>();
    level->progress = AddDecor(fill, "Sprites/bar_fill", Image::Type::Filled);
    level->leftText = AddLabel(AddCentred(bar, "Left", {-330, 0}, {90, 60}), "1", 40, Palette::INK);
    level->rightText =
        AddLabel(AddCentred(bar, "Right", {330, 0}, {90, 60}), "2", 40, Palette::INK);
    level->ClearProgress();
    return level;
}

Combo* BuildCombo(Node* area) {
    Node* banner = AddCentred(area, "Combo", {0, 260}, {620, 220});
    auto* group = banner->AddComponent<CanvasGroup>();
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
    AddDecor(head, "Sprites/cat_head");
    Node* teeth1 = AddCentred(head, "Teeth1", {-18, -42}, {48, 16});
    AddDecor(teeth1, "Sprites/teeth");
    Node* teeth2 = AddCentred(head, "Teeth2", {18, -42}, {48, 16});
    AddDecor(teeth2, "Sprites/teeth");
    head->SetActive(false);
    auto* cat = head->AddComponent<CatHead>();
    cat->teeth1 = teeth1;
    cat->teeth2 = teeth2;
    head->SetActive(true);
    return cat;
}

Node* BuildLevelBanner(Node* area, Game* game) {
    Node* widget = AddCentred(area, "NewLevel", {0, 120}, {700, 300});
    AddDecor(widget, "Sprites/panel", Image::Type::Sliced, Palette::PANEL);
    auto* banner = widget->AddComponent<NewLevel>();
    banner->text1 =
        AddLabel(AddCentred(widget, "Title", {0, 50}, {640, 110}), "", 80, Palette::INK);
    banner->text2 =
        AddLabel(AddCentred(widget, "Factor", {0, -60}, {640, 80}), "", 52, Palette::WARM_INK);
    Weak<Game> weakGame(game);
    banner->onClosed = [weakGame] {
        if (Game* g = weakGame.Get()) {
            g->ShowInterOnLevelUpgrade();
        }
    };
    widget->SetActive(false);
    return widget;
}

// Shown while the store does not take the round, under the board where no
// other banner of the round appears.
Node* BuildSaveBanner(Node* area, Game* game) {
    Node* banner = AddCentred(area, "SaveProblem", {0, -800}, {940, 150});
    AddDecor(banner, "Sprites/panel", Image::Type::Sliced, Palette::PANEL);
    AddLabel(AddCentred(banner, "Title", {0, 30}, {880, 60}), "Your game could not be saved", 44,
             Palette::INK);
    AddLabel(AddCentred(banner, "Retry", {0, -34}, {880, 50}),
             "It tries again after your next move", 34, Palette::INK);
    banner->SetActive(false);
    Weak<Node> weakBanner(banner);
    game->onSaveResult = [weakBanner](bool saved) {
        if (Node* b = weakBanner.Get()) {
            b->SetActive(!saved);
        }
    };
    return banner;
}

}  // namespace

void BuildRelivePopup(Node* canvas, Game* game) {
    Weak<Game> weakGame(game);
    BuildReliveDialog(
        canvas,
        [weakGame] {
            if (Game* g = weakGame.Get()) {
                g->ReliveGame();
            }
        },
        [weakGame] {
            Game* g = weakGame.Get();
            if (g != nullptr && g->onGiveUpRelive) {
                g->onGiveUpRelive();
            }
        });
}

namespace {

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
        Tweens::DelayedCall(0.8f, [weak] { Destroy(weak.Get()); });
        return fx;
    });
}

// The dialogs the round opens, and those the screens around it will open.
void BuildSmallDialogs(Node* canvas, Game& game) {
    RegisterDialogTemplates();
    BuildViewLayers();
    BuildCommentPopup(canvas);
    BuildSettingPopup(canvas);
    Weak<LockDialog> lock(BuildLockPopup(canvas));
    game.setLockTool = [lock](ToolType type) {
        if (LockDialog* dialog = lock.Get()) {
            dialog->Set(type);
        }
    };
    BuildTutorialPopup(canvas);
    // The tutorial's overlay will open the explanation once its window has
    // opened over the whole board; until it exists the round opens it at once.
    game.tutorialStep = [](TutorialStep step) {
        if (step == TutorialStep::Step2) {
            Popup::Show("Tutorial");
        }
    };
}

// Until the start-up scene exists, the round's scene starts the client services,
// on the desktop's platform side unless another one is installed. The client
// lives across scene loads, so a reloaded round keeps the one it has.
void StartClient() {
    if (PlatformSide::Current() == nullptr) {
        PlatformSide::Install(std::make_unique<DesktopPlatformSide>(Paths::DataDir()));
    }
    if (Client::Ins() == nullptr) {
        Client::Create()->Init(nullptr);
    }
}

// A new round is one that may be resumed after a restart.
void StartNewRound(Game& game) {
    Need<PublicDataController>("A new round").isFinishGame.SetValue(false);
    game.StarGame();
}

void BuildRoundScene() {
    Engine& engine = Engine::Current();
    Node* data = engine.CreateRoot("Data");
    auto config = UResources::Load<TextAsset>("config");
    data->AddComponent<ConfigController>(config != nullptr ? config->Text() : std::string("{}"));
    data->AddComponent<PublicDataController>();
    LoadTextTable();
    AudioManager* audio = BuildAudioManager(nullptr);

    StartClient();
    Node* canvas = engine.CreateRoot("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<NativeBackPress>();
    Node* background = canvas->AddChild("Background");
    background->Stretch();
    background->AddComponent<Image>()->SetColor(Palette::BACKGROUND);
    Node* area = canvas->AddChild("GameArea");
    area->SetSize(Screen::DESIGN_SIZE);
    Game* game = BuildRoundScreen(area);
    BuildRelivePopup(canvas, game);
    BuildSmallDialogs(canvas, *game);
    Weak<Game> weakGame(game);
    // Until the flow controller and the end board exist, a round that is given
    // up keeps its score records, sweeps the board and a new round begins.
    game->onGiveUpRelive = [weakGame] {
        Game* g = weakGame.Get();
        PublicDataController& profile = Need<PublicDataController>("Giving up a round");
        profile.bestScore.SetValue(std::max(profile.bestScore.Value(), g->Data.Score));
        profile.lastScore.SetValue(g->Data.Score);
        profile.isFinishGame.SetValue(true);
        g->Over([weakGame] {
            if (Game* again = weakGame.Get()) {
                StartNewRound(*again);
            }
        });
    };
    audio->PlayRandomMusic();
    if (game->Data.CanRecover()) {
        game->Recover();
    } else {
        StartNewRound(*game);
    }
}

}  // namespace

Game* BuildRoundScreen(Node* area) {
    RegisterRoundTemplates();
    Node* screen = area->AddChild("GameBoard");
    screen->Stretch();

    LevelProgress* levelBar = BuildLevelBar(screen);
    Text* score =
        AddLabel(AddCentred(screen, "Score", {0, 690}, {700, 130}), "0", 110, Color::White());
    score->SetOutline(Palette::SCORE_OUTLINE, 4);

    Node* frame = AddCentred(screen, "BoardFrame", {0, BOARD_Y}, {910, 1130});
    AddDecor(frame, "Sprites/panel", Image::Type::Sliced, Palette::BOARD);
    Grids* grids = BuildBoard(screen);
    grids->GetNode()->SetAnchoredPosition({0, BOARD_Y});
    Node* board = grids->GetNode();

    // The highlight and the ghost lie under the blocks.
    Node* light = board->AddChild("Light");
    light->SetSize({100, board->Size().y});
    AddDecor(light, "", Image::Type::Simple, Palette::SLIDE_LIGHT);
    light->SetSiblingIndex(1);
    light->SetActive(false);
    Node* shadowNode = board->AddChild("Shadow");
    Image* shadow = AddDecor(shadowNode, "", Image::Type::Simple, Palette::LANDING_GHOST);
    shadowNode->SetSiblingIndex(2);
    shadowNode->SetActive(false);

    NextTip* nextTip = BuildNextTip(screen, grids);
    nextTip->GetNode()->SetAnchoredPosition({0, BOARD_Y - board->Size().y / 2 - 45});

    Node* gems = AddCentred(screen, "GemCounter", {-400, 690}, {80, 80});
    grids->gemPos = gems;
    Node* mouth = AddCentred(screen, "Mouth", {0, -900}, {10, 10});
    grids->mouth = mouth;

    auto* game = screen->AddComponent<Game>();
    game->grids = grids;
    game->statTrigger = AnalytcsModule::ReportRoundEvent;
    grids->statTrigger = AnalytcsModule::ReportRoundEvent;
    game->nextTip = nextTip;
    game->light = light;
    game->shadow = shadow;
    game->levelProgress = levelBar;
    game->scoreText = score;
    game->beginFxPre = "FX/BeginFX";
    game->mergeFX = "FX/MergeFX";
    game->comboFX = BuildCombo(screen);
    game->catHead = BuildCatHead(screen);
    game->widgetPause = BuildLevelBanner(screen, game);
    BuildSaveBanner(screen, game);
    return game;
}

void RegisterRoundScene() {
    Scenes::Register("Game", BuildRoundScene);
}

}  // namespace tabby
