#pragma once

namespace tabby {

// The view pool's notifications to the components on an instance's root object.
class IUIPoolBehaviour {
public:
    virtual ~IUIPoolBehaviour() = default;
    // Taken from the pool: freshly made or reused.
    virtual void OnUISpawned() = 0;
    virtual void OnUIDespawn() = 0;
};

}  // namespace tabby
