#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"

namespace tabby {

// Base of a single component that makes itself on first use, for a service
// that no scene places: the first Ins() creates it on a hidden root object named
// T::AUTO_OBJECT_NAME, kept across scene loads. Once it is destroyed (with its
// engine, say) the next Ins() makes a new one. Ins() is never null, and so needs
// a current engine. Main thread only.
template <class T>
class AutoSingleton : public Component {
public:
    static T* Ins() {
        if (T* existing = _ins.Get()) {
            return existing;
        }
        Engine& engine = Engine::Current();
        Node* node = engine.CreateRoot(T::AUTO_OBJECT_NAME);
        engine.DontDestroyOnLoad(node);
        T* created = node->AddComponent<T>();
        _ins = created;
        return created;
    }

private:
    static inline Weak<T> _ins;
};

}  // namespace tabby
