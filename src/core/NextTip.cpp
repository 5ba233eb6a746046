/*
 * Redraws the row preview from scratch on each call, placing one bar per planned block with the
 * board's own cell size and spacing.
 */
#include "core/NextTip.h"

#include "core/Grids.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"

namespace tabby {

void NextTip::SetConfig(std::vector<TipBar> config) {
    _config = std::move(config);
    Node* preview = GetNode();
    while (preview->ChildCount() > 0) {
        Destroy(preview->Child(0));
    }
    float boardWidth = grids->GetNode()->Size().x;
    for (TipBar bar : _config) {
        Node* node = Templates::Instantiate(tipBarPrefab, preview);
        float length = static_cast<float>(bar.length);
        // A bar covers its cells plus the gaps between them: length 3 spans 3 cells and 2 gaps.
        node->SetSize({grids->cellSize * length + grids->space * (length - 1), node->Size().y});
        node->SetAnchoredPosition(
            {(grids->cellSize + grids->space) * static_cast<float>(bar.pos) - boardWidth / 2, 0});
    }
}

}  // namespace tabby
