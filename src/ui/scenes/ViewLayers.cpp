/*
 * Sets up the scene roots that draw above the screens, each with its own canvas. A gap between the
 * sorting orders keeps menu views, tips, the busy indicator and the black fade from mixing. The
 * last two are put together while inactive and switched on at the end.
 */
#include "ui/scenes/ViewLayers.h"

#include "engine/scene/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "ui/views/Black.h"
#include "ui/views/ModMenu.h"
#include "ui/views/ModTip.h"
#include "ui/widgets/NodeBuilders.h"
#include "ui/widgets/WaitTip.h"

namespace tabby {

namespace {

// Views draw from order 10 up, five apart, above the screens and their popups.
constexpr int MENU_ORDER = 10;
constexpr int MENU_STEP = 5;
// Menu orders run 10, 15, 20 and so on, so the 98th step above the first would reach this order.
constexpr int TIP_ORDER = 500;
constexpr int WAIT_ORDER = 600;
constexpr int BLACK_ORDER = 700;

Node* AddLayer(const char* name, int order) {
    Node* layer = Engine::Current().CreateRoot(name);
    layer->AddComponent<Canvas>()->SetSortingOrder(order);
    return layer;
}

void BuildWaitTip() {
    Node* layer = AddLayer("WaitTip", WAIT_ORDER);
    // Inactive until canvasGroup is assigned below, so that WaitTip does not wake without it.
    layer->SetActive(false);
    // While it shows, taps wait with the player.
    AddPicture(layer, "", Image::Type::Simple, Color::Hex(0x000000, 0.25f));
    AddDecor(AddCentred(layer, "Busy", {0, 0}, {160, 160}), "Sprites/busy");
    auto* tip = layer->AddComponent<WaitTip>();
    tip->canvasGroup = layer->AddComponent<CanvasGroup>();
    tip->canvasGroup->SetAlpha(0);
    layer->SetActive(true);
}

void BuildBlack() {
    Node* layer = AddLayer("Black", BLACK_ORDER);
    layer->SetActive(false);
    AddDecor(layer, "", Image::Type::Simple, Color::Black());
    auto* black = layer->AddComponent<Black>();
    black->canvasGroup = layer->AddComponent<CanvasGroup>();
    // The black picture never takes taps, even while it covers the screen.
    black->canvasGroup->SetBlocksRaycasts(false);
    // Activation wakes Black, whose Awake hides the node again until a fade begins.
    layer->SetActive(true);
}

}  // namespace

void BuildViewLayers() {
    auto* menu = AddLayer("ModMenu", MENU_ORDER)->AddComponent<ModMenu>();
    menu->CreateCanvasPerObject = true;
    menu->CanvasSortOffset = MENU_STEP;
    AddLayer("ModTip", TIP_ORDER)->AddComponent<ModTip>();
    BuildWaitTip();
    BuildBlack();
}

}  // namespace tabby
