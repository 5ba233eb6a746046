#pragma once

#include "engine/scene/Component.h"

namespace tabby {

// Base of a scene-wide single component. Creating one makes it Ins(); once it is
// destroyed Ins() reads nullptr, unless a newer instance has taken its place.
// Readers use Ins() and never create instances; a reader that cannot go on
// without the instance reports it missing rather than dereferencing null.
template <class T>
class Singleton : public Component {
public:
    static T* Ins() { return _ins.Get(); }

protected:
    void OnCreated() override { _ins = static_cast<T*>(this); }

private:
    static inline Weak<T> _ins;
};

}  // namespace tabby
