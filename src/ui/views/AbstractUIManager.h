#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "ui/views/AbstractPage.h"

namespace tabby {

// A stack of pages of which only the top one is shown, with the pages built
// from templates on first use and kept for later.
class AbstractUIManager : public Component {
public:
    // Hides the top page and shows `page` on top of it.
    void Show(AbstractPage* page);
    // With no page: back to the page under the top one, if there is one.
    // With a page: pops pages until it is on top, or shows it when it was not
    // on the stack.
    void Back(AbstractPage* page = nullptr);
    // The top page; nullptr when the stack is empty.
    AbstractPage* Top() const;
    size_t Depth() const { return PageStack.size(); }

    // The page kept under the template path `path`; else the template built
    // under this manager, kept, and handed to `firstGet`. Nullptr (and nothing
    // kept) when there is no such template or it carries no T.
    template <class T>
    T* GetOnResource(const std::string& path, const std::function<void(T*)>& firstGet);

private:
    void Pop();

    std::vector<Weak<AbstractPage>> PageStack;
    std::map<std::string, Weak<AbstractPage>, std::less<>> _map;
};

template <class T>
T* AbstractUIManager::GetOnResource(const std::string& path,
                                    const std::function<void(T*)>& firstGet) {
    if (auto cached = _map.find(path); cached != _map.end()) {
        if (auto* page = dynamic_cast<T*>(cached->second.Get())) {
            return page;
        }
    }
    if (!Templates::Has(path)) {
        return nullptr;
    }
    Node* built = Templates::Instantiate(path, GetNode());
    T* page = built->GetComponent<T>();
    if (page == nullptr) {
        Destroy(built);
        return nullptr;
    }
    _map[path] = page;
    if (firstGet) {
        firstGet(page);
    }
    return page;
}

}  // namespace tabby
