/*
 * Registers scenes that each put a dialog, the end board or the house-ad view over a common
 * backdrop, without playing a round to reach it. Each scene first builds the backdrop, then its
 * dialog on the returned canvas, and then shows it. Sample values go in before or after showing,
 * depending on the scene. Callbacks into a running round are passed as null.
 */
#include "ui/scenes/DialogShowcase.h"

#include <string>

#include "data/ConfigController.h"
#include "data/PublicDataController.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Popup.h"
#include "localization/LocalizedUtil.h"
#include "localization/UResources.h"
#include "ui/dialogs/ConfirmDialog.h"
#include "ui/dialogs/GemStoreDialog.h"
#include "ui/dialogs/LockDialog.h"
#include "ui/dialogs/ReliveDialog.h"
#include "ui/dialogs/RewardDialog.h"
#include "ui/scenes/AudioParts.h"
#include "ui/scenes/EndScreen.h"
#include "ui/scenes/GemDialogs.h"
#include "ui/scenes/KeloAdShowcase.h"
#include "ui/scenes/RoundScene.h"
#include "ui/scenes/SmallDialogs.h"
#include "ui/scenes/StatsScreen.h"
#include "ui/scenes/ViewLayers.h"
#include "ui/views/EndBoard.h"
#include "ui/views/ReducedMotion.h"
#include "ui/widgets/ButtonFocus.h"
#include "ui/widgets/NodeBuilders.h"
#include "ui/widgets/Palette.h"

namespace tabby {

Node* BuildShowcaseBackdrop() {
    Node* data = Engine::Current().CreateRoot("Data");
    auto config = UResources::Load<TextAsset>("config", ConfigController::TextFault);
    // When the text fails to load, an empty JSON object takes its place, so the controller still
    // gets a document to read.
    data->AddComponent<ConfigController>(config != nullptr ? config->Text() : std::string("{}"));
    data->AddComponent<PublicDataController>();
    ReducedMotion::Apply();
    BuildAudioManager(nullptr);
    Node* canvas = Engine::Current().CreateRoot("Canvas");
    canvas->AddComponent<Canvas>();
    AddStretched(canvas, "Background")->AddComponent<Image>()->SetColor(Palette::BACKGROUND);
    // Templates and view layers are in place before the canvas is returned, so that a dialog built
    // on it can already use them.
    RegisterDialogTemplates();
    BuildViewLayers();
    ButtonFocus::Create();
    return canvas;
}

namespace {

// Joins the two steps that most showcases share. The name serves twice: "Lock" registers the scene
// "Popup/Lock" and shows the popup "Lock", so it must equal the name the builder gives its popup.
// Both arguments are captured by value, because the scene is built long after this call returns.
template <class Build>
void RegisterShowcase(const std::string& popup, Build build) {
    Scenes::Register("Popup/" + popup, [popup, build] {
        // Building comes first, since Show finds the popup by name. What the builder returns is
        // dropped, so a dialog's sample values must be set inside `build`.
        build(BuildShowcaseBackdrop());
        Popup::Show(popup);
    });
}

}  // namespace

void RegisterDialogShowcase() {
    RegisterShowcase("Comment", BuildCommentPopup);
    RegisterShowcase("Lock", [](Node* canvas) { BuildLockPopup(canvas)->Set(ToolType::Tool2); });
    RegisterShowcase("Tutorial", BuildTutorialPopup);
    RegisterShowcase("Setting", BuildSettingPopup);
    RegisterShowcase("Stats", BuildStatsPopup);
    RegisterShowcase("Pause", BuildPausePopup);
    // The question before a round is left for home, for a round of 432.
    RegisterShowcase(ConfirmDialog::POPUP, [](Node* canvas) {
        BuildConfirmPopup(canvas)->Ask(LocalizedUtil::T("home_title"),
                                       LocalizedUtil::T("leave_round_score", 432),
                                       LocalizedUtil::T("home"), nullptr);
    });
    Scenes::Register("UI/KeloAdDialog", [] {
        BuildShowcaseBackdrop();
        OpenKeloAdShowcase();
    });
    RegisterShowcase("Relive", [](Node* canvas) {
        BuildReliveDialog(canvas, nullptr, nullptr)->SetReliveTimes(0);
    });
    // Registered by hand because its scene name differs from its popup name, "Relive", and because
    // the count of 1 is set after the popup is shown.
    Scenes::Register("Popup/ReliveForGems", [] {
        ReliveDialog* dialog = BuildReliveDialog(BuildShowcaseBackdrop(), nullptr, nullptr);
        Popup::Show("Relive");
        dialog->SetReliveTimes(1);
    });
    Scenes::Register("Popup/Reward", [] {
        RewardDialog* dialog = BuildRewardPopup(BuildShowcaseBackdrop(), nullptr);
        Popup::Show("Reward");
        dialog->Set(3, ToolType::Tool2, 1);
    });
    RegisterShowcase("GemStore", [](Node* canvas) {
        BuildGemValue(canvas, {-380, 860});
        // The canvas itself is the place the collected gems fly to, as there is no round screen
        // here to offer a better one.
        BuildAdGemTimer(canvas, {400, 840}, canvas);
        BuildGemStorePopup(canvas)->Set(ToolType::Tool1);
    });
    // A round that beat the best score and gained an experience level.
    Scenes::Register("Screen/End", [] {
        Node* canvas = BuildShowcaseBackdrop();
        // The screen goes under the popup layer.
        EndBoard* board = BuildEndScreen(canvas, nullptr, nullptr);
        BuildCommentPopup(canvas);
        BuildRewardPopup(canvas, board);
        // The end board is a screen and not a popup, so it is shown by activating its node;
        // BuildEndScreen leaves it inactive. It must be active before its animation starts.
        board->GetNode()->SetActive(true);
        board->OverAni({2, 0.4f}, {3, 0.5f}, 1520, 980, 1200);
    });
}

}  // namespace tabby
