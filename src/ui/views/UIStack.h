#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "ui/views/IUIStackBehaviour.h"
#include "ui/views/UIItem.h"
#include "ui/views/UIPage.h"
#include "ui/views/UIPool.h"

namespace tabby {

class Canvas;
class UIGroup;

// A stack of views made from templates: Cover opens a new page over the
// visible one (which is paused and hidden), Overlay opens views over the top
// page's last group (which is paused but stays visible), Back closes the top
// group. Closed views go back to the pool. With CreateCanvasPerObject every
// view draws on its own canvas, ordered as the stack is.
class UIStack : public UIPool {
public:
    // --- Scene-assigned ----------------------------------------------------
    bool CreateGroupGameObject = false;
    bool CreateCanvasPerObject = false;
    int CanvasSortOffset = 0;

    // The canvas on the stack's own node, taken when the stack is created.
    Weak<Canvas> ThisCanvas;
    std::vector<std::unique_ptr<UIPage>> Pages;

    UIGroup& Cover(const std::vector<std::string>& templates, bool destroyBefore = false,
                   const UIArgs& args = {});
    UIGroup& Overlay(const std::vector<std::string>& templates, const UIArgs& args = {});
    // Closes the top group; views closed with destroy false are kept for reuse.
    virtual void Back(bool destroy);
    // Closes groups until `group` is on top.
    void BackTo(const UIGroup& group, bool destroy);
    void UpdateCanvasOrder();
    UIItem PrefabToUIItem(const std::string& prefab, Node* parent);
    // Called after every new group is built.
    virtual void OnUIGroupCreated(UIGroup& /*group*/) {}

    // The top page's last group, or nullptr.
    UIGroup* TopGroup() const;

protected:
    void Awake() override;

private:
    // Takes the top page's last group off it, closes it and gives its views back.
    void CloseTopGroup(bool destroy);
};

}  // namespace tabby
