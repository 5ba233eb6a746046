#pragma once

#include <memory>
#include <vector>

#include "ui/views/UIGroup.h"

namespace tabby {

// One page of the view stack: its groups, first at the bottom, last on top.
// Cover makes a page; Overlay adds groups to the top one.
class UIPage {
public:
    std::vector<std::unique_ptr<UIGroup>>& Groups() { return _groups; }
    const std::vector<std::unique_ptr<UIGroup>>& Groups() const { return _groups; }
    bool Empty() const { return _groups.empty(); }
    UIGroup& Last() const { return *_groups.back(); }

    // Covered by a new page, or uncovered again: every view of every group.
    void CoverPause() const;
    void CoverResume() const;
    void SetViewsActive(bool active) const;

private:
    std::vector<std::unique_ptr<UIGroup>> _groups;
};

}  // namespace tabby
