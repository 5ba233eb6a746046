#pragma once

#include <memory>

namespace tabby {

template <class T>
class Weak;

// Base of everything a Weak handle can refer to: nodes, components and tweens.
// Destroying an object empties every handle to it at once, even though its memory
// lives on until the end of the frame.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    bool IsDestroyed() const { return _alive == nullptr; }

protected:
    void MarkDestroyed() { _alive.reset(); }

private:
    template <class T>
    friend class Weak;
    std::shared_ptr<const char> _alive = std::make_shared<const char>(0);
};

// A checked handle to an object that may be destroyed: reads empty once it is.
template <class T>
class Weak {
public:
    Weak() = default;
    Weak(T* object) {  // NOLINT: implicit, like a pointer
        if (object != nullptr) {
            _object = object;
            _alive = static_cast<const Object*>(object)->_alive;
        }
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Weak(const Weak<U>& other) : Weak(other.Get()) {}  // NOLINT

    T* Get() const { return _alive.expired() ? nullptr : _object; }
    explicit operator bool() const { return Get() != nullptr; }
    // Only for handles known to be alive; check with Get() or bool first.
    T* operator->() const { return Get(); }
    friend bool operator==(const Weak& l, const Weak& r) { return l.Get() == r.Get(); }

private:
    T* _object = nullptr;
    std::weak_ptr<const char> _alive;
};

}  // namespace tabby
