#include "ui/scenes/DialogShowcase.h"

#include <string>

#include "data/PublicDataController.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Popup.h"
#include "ui/LockDialog.h"
#include "ui/Palette.h"
#include "ui/scenes/AudioParts.h"
#include "ui/scenes/KeloAdShowcase.h"
#include "ui/scenes/RoundScene.h"
#include "ui/scenes/SceneParts.h"
#include "ui/scenes/SmallDialogs.h"
#include "ui/scenes/ViewLayers.h"

namespace tabby {

Node* BuildShowcaseBackdrop() {
    Engine::Current().CreateRoot("Data")->AddComponent<PublicDataController>();
    LoadTextTable();
    BuildAudioManager(nullptr);
    Node* canvas = Engine::Current().CreateRoot("Canvas");
    canvas->AddComponent<Canvas>();
    AddStretched(canvas, "Background")->AddComponent<Image>()->SetColor(Palette::BACKGROUND);
    RegisterDialogTemplates();
    BuildViewLayers();
    return canvas;
}

namespace {

template <class Build>
void RegisterShowcase(const std::string& popup, Build build) {
    Scenes::Register("Popup/" + popup, [popup, build] {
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
    RegisterShowcase("Pause", BuildPausePopup);
    Scenes::Register("UI/KeloAdDialog", [] {
        BuildShowcaseBackdrop();
        OpenKeloAdShowcase();
    });
}

}  // namespace tabby
