/*
 * Builds the strip that previews the next row and the bar template it uses; BuildNextTip registers
 * that template itself, so no earlier call is needed.
 */
#include "ui/scenes/NextTipTemplates.h"

#include "core/Grids.h"
#include "core/NextTip.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Image.h"
#include "ui/widgets/NodeBuilders.h"

namespace tabby {

namespace {

constexpr float BAR_HEIGHT = 24;

Node* MakeTipBar(Node* parent) {
    Node* node = parent->AddChild("TipBar");
    // The pivot is the middle of the left edge, so a bar's position is where it starts and a wider
    // bar grows to the right.
    node->SetPivot({0, 0.5f});
    node->SetSize({100, BAR_HEIGHT});
    AddDecor(node, "Sprites/tip_bar", Image::Type::Sliced);
    return node;
}

}  // namespace

void RegisterNextTipTemplates() {
    Templates::Register("UI/TipBar", MakeTipBar);
}

NextTip* BuildNextTip(Node* parent, Grids* grids) {
    RegisterNextTipTemplates();
    Node* node = parent->AddChild("NextTip");
    node->SetSize({grids->GetNode()->Size().x, BAR_HEIGHT});
    auto* tip = node->AddComponent<NextTip>();
    tip->tipBarPrefab = "UI/TipBar";
    tip->grids = grids;
    return tip;
}

}  // namespace tabby
