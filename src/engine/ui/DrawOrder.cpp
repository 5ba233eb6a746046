#include "engine/ui/DrawOrder.h"

#include <algorithm>
#include <array>
#include <typeinfo>
#include <unordered_map>

#include "engine/scene/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectClip.h"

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
    std::optional<Rect> clip;
};

enum class Kind { Other, Graphic, Canvas, Group, Clip };

// What the walk needs to know of a component depends only on its class, so
// it is found out once per class: casting every component of the tree for
// every pointer event and frame cost more than all else in the walk.
Kind KindOf(const Component& component) {
    thread_local std::unordered_map<const std::type_info*, Kind> kinds;
    const std::type_info* type = &typeid(component);
    if (auto known = kinds.find(type); known != kinds.end()) {
        return known->second;
    }
    Kind kind = Kind::Other;
    if (dynamic_cast<const Graphic*>(&component) != nullptr) {
        kind = Kind::Graphic;
    } else if (dynamic_cast<const Canvas*>(&component) != nullptr) {
        kind = Kind::Canvas;
    } else if (dynamic_cast<const CanvasGroup*>(&component) != nullptr) {
        kind = Kind::Group;
    } else if (dynamic_cast<const RectClip*>(&component) != nullptr) {
        kind = Kind::Clip;
    }
    kinds.emplace(type, kind);
    return kind;
}

// Calls `visit(entry, order)` for each live graphic under `node` in tree
// order. It runs for every pointer event as well as every drawn frame.
template <class Visitor>
void Visit(const Node& node, Walk walk, Visitor& visit) {
    if (!node.ActiveSelf()) {
        return;
    }
    // A node's canvas and group apply to its own graphics whatever the order
    // of its components, so the graphics wait until all are seen.
    constexpr size_t USUAL_GRAPHICS = 4;
    std::array<Graphic*, USUAL_GRAPHICS> few{};
    std::vector<Graphic*> more;
    size_t graphics = 0;
    for (const auto& c : node.Components()) {
        if (!c->IsActiveAndEnabled()) {
            continue;
        }
        switch (KindOf(*c)) {
            case Kind::Graphic:
                if (graphics < USUAL_GRAPHICS) {
                    few[graphics] = static_cast<Graphic*>(c.get());
                } else {
                    more.push_back(static_cast<Graphic*>(c.get()));
                }
                ++graphics;
                break;
            case Kind::Canvas:
                if (const auto& canvas = static_cast<const Canvas&>(*c);
                    canvas.IsRootCanvas() || canvas.OverrideSorting()) {
                    walk.order = canvas.SortingOrder();
                }
                break;
            case Kind::Group: {
                const auto& group = static_cast<const CanvasGroup&>(*c);
                walk.alpha *= group.Alpha();
                walk.blocked = walk.blocked || !group.BlocksRaycasts();
                break;
            }
            case Kind::Clip: {
                Rect area = static_cast<const RectClip&>(*c).WorldRect();
                walk.clip = walk.clip ? walk.clip->Intersection(area) : area;
                break;
            }
            case Kind::Other:
                break;
        }
    }
    for (size_t i = 0; i < graphics; ++i) {
        Graphic* graphic = i < USUAL_GRAPHICS ? few[i] : more[i - USUAL_GRAPHICS];
        visit(DrawEntry{graphic, walk.alpha, walk.blocked, walk.clip}, walk.order);
    }
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        Visit(*node.Child(i), walk, visit);
    }
}

template <class Visitor>
void VisitRoots(Visitor& visit) {
    for (const Node* root : Engine::Current().Roots()) {
        Visit(*root, {}, visit);
    }
}

}  // namespace

std::vector<DrawEntry> DrawOrder::Collect() {
    std::vector<Sorted> sorted;
    auto keep = [&sorted](DrawEntry entry, int order) {
        sorted.push_back({entry, order, sorted.size()});
    };
    VisitRoots(keep);
    std::sort(sorted.begin(), sorted.end(), [](const Sorted& l, const Sorted& r) {
        return l.order != r.order ? l.order < r.order : l.place < r.place;
    });
    std::vector<DrawEntry> entries;
    entries.reserve(sorted.size());
    for (const auto& s : sorted) {
        entries.push_back(s.entry);
    }
    return entries;
}

Graphic* DrawOrder::Topmost(const std::function<bool(const DrawEntry&)>& accepts) {
    // The walk is in tree order, so of equal sorting orders the later one is
    // in front, as in Collect; entries behind the best so far need no test.
    Graphic* best = nullptr;
    int bestOrder = 0;
    auto consider = [&](DrawEntry entry, int order) {
        if ((best == nullptr || order >= bestOrder) && accepts(entry)) {
            best = entry.graphic;
            bestOrder = order;
        }
    };
    VisitRoots(consider);
    return best;
}

}  // namespace tabby
