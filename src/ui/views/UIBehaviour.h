#pragma once

#include "engine/scene/Component.h"
#include "ui/views/IUIPoolBehaviour.h"
#include "ui/views/IUIStackBehaviour.h"

namespace tabby {

// Base of the components on views: every notification of the pool and the
// stack, doing nothing until a view overrides it.
class UIBehaviour : public Component, public IUIPoolBehaviour, public IUIStackBehaviour {
public:
    void OnUISpawned() override {}
    void OnUIDespawn() override {}
    void OnUIShow(const UIArgs& /*args*/) override {}
    void OnUIClose() override {}
    void OnUIPause(bool /*cover*/) override {}
    void OnUIResume(bool /*fromCover*/) override {}
};

}  // namespace tabby
