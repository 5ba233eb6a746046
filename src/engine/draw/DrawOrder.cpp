/*
 * Flattens the scene's node trees into one list of graphics in drawing order. Visit walks each
 * tree parent first, handing sorting order, group alpha and the raycast state down by value, so
 * what a node changes reaches its own graphics and its descendants but not its siblings. Collect
 * then sorts what was gathered and strips the sorting keys.
 */
#include "engine/draw/DrawOrder.h"

#include <algorithm>

#include "engine/scene/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace tabby {

namespace {

struct Sorted {
    DrawEntry entry;
    int order;
    // Tree order, which breaks ties between equal sorting orders.
    size_t place;
};

struct Walk {
    int order = 0;
    float alpha = 1;
    bool blocked = false;
};

void Visit(const Node& node, Walk walk, std::vector<Sorted>& out) {
    if (!node.ActiveSelf()) {
        return;
    }
    // Canvases and groups are read before any graphic is added, so they apply to graphics on the
    // same node whatever the order of its components.
    for (const auto& c : node.Components()) {
        if (!c->IsActiveAndEnabled()) {
            continue;
        }
        if (auto* canvas = dynamic_cast<const Canvas*>(c.get())) {
            if (canvas->IsRootCanvas() || canvas->OverrideSorting()) {
                walk.order = canvas->SortingOrder();
            }
        } else if (auto* group = dynamic_cast<const CanvasGroup*>(c.get())) {
            // Nested groups multiply: 0.5 inside 0.5 gives 0.25.
            walk.alpha *= group->Alpha();
            walk.blocked = walk.blocked || !group->BlocksRaycasts();
        }
    }
    for (const auto& c : node.Components()) {
        if (auto* graphic = dynamic_cast<Graphic*>(c.get());
            graphic != nullptr && graphic->IsActiveAndEnabled()) {
            out.push_back({{graphic, walk.alpha, walk.blocked}, walk.order, out.size()});
        }
    }
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        Visit(*node.Child(i), walk, out);
    }
}

}  // namespace

std::vector<DrawEntry> DrawOrder::Collect() {
    std::vector<Sorted> sorted;
    for (const Node* root : Engine::Current().Roots()) {
        Visit(*root, {}, sorted);
    }
    std::sort(sorted.begin(), sorted.end(), [](const Sorted& l, const Sorted& r) {
        // Places are unique, so the result is fully determined: (order 1, place 0), (0, 1), (0, 2)
        // come out as places 1, 2, 0.
        return l.order != r.order ? l.order < r.order : l.place < r.place;
    });
    std::vector<DrawEntry> entries;
    entries.reserve(sorted.size());
    for (const auto& s : sorted) {
        entries.push_back(s.entry);
    }
    return entries;
}

}  // namespace tabby
