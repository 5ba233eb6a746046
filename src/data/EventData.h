#pragma once

#include "engine/scene/Event.h"

namespace tabby {

// An observable value: every assignment tells the listeners the old and the new
// value, also when they are equal. Listeners see the new value already stored.
template <class T>
class EventData {
public:
    EventData() = default;
    explicit EventData(T value) : _value(value) {}
    virtual ~EventData() = default;
    EventData(const EventData&) = delete;
    EventData& operator=(const EventData&) = delete;

    const T& Value() const { return _value; }
    virtual void SetValue(T value) { AssignAndNotify(value); }

    // Listeners of (old value, new value).
    Event<T, T> OnValueChange;

protected:
    void AssignAndNotify(T value) {
        T old = _value;
        _value = value;
        if (!OnValueChange.Empty()) {
            OnValueChange.Invoke(old, _value);
        }
    }

private:
    T _value{};
};

}  // namespace tabby
