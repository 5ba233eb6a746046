#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

namespace tabby {

// Groups drawing: a canvas on a scene root covers the whole screen (its node is
// sized to Screen::CanvasSize() and kept so); a nested canvas with override
// sorting draws its subtree at its own sorting order. Higher orders draw later,
// over lower ones, and take pointer input first.
class Canvas : public Component {
public:
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    bool OverrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool overrideSorting) { _overrideSorting = overrideSorting; }
    bool IsRootCanvas() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Fit();

    int _sortingOrder = 0;
    bool _overrideSorting = false;
    Event<>::Token _resized = 0;
};

}  // namespace tabby
