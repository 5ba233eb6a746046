#pragma once

#include <algorithm>
#include <limits>
#include <string>
#include <type_traits>

#include "data/EventData.h"
#include "engine/base/Log.h"
#include "engine/store/SaveStore.h"
#include "engine/store/StoreError.h"

namespace tabby {

// An observable value kept under `Name` in the default save store: loaded once
// when created (or, when the key is missing, defaulted and written at once), and
// written on every assignment after the listeners ran. A store that cannot be
// read throws StoreError to the caller; a write that fails (a full disk) is
// logged, and the store keeps the value and writes it with its next write, so
// that the round going on does not end with it.
//
// A number has a range ([low, high]). A stored value that is no number of the
// type or lies outside the range is damaged: it is kept aside under
// "<name>.broken-<UTC time>", logged, and the value starts again from its default.
template <class T>
class ESData : public EventData<T> {
public:
    ESData(std::string name, T defaultValue, T low = std::numeric_limits<T>::lowest(),
           T high = std::numeric_limits<T>::max())
        : Name(std::move(name)), _low(low), _high(high) {
        SaveStore& store = SaveStore::Default();
        if (store.KeyExists(Name)) {
            std::string fault;
            try {
                T value = store.Load<T>(Name);
                if (value >= _low && value <= _high) {
                    EventData<T>::AssignAndNotify(value);
                    return;
                }
                fault = "it holds " + std::to_string(value) + ", outside " + std::to_string(_low) +
                        " to " + std::to_string(_high);
            } catch (const StoreError& e) {
                fault = e.what();
            }
            std::string kept = store.SetAside(Name);
            Log::Error("[Profile] \"" + Name + "\" is damaged (" + fault + "); kept it as \"" +
                       kept + "\" and started it again from " + std::to_string(defaultValue));
        }
        ESData::SetValue(defaultValue);
    }

    void SetValue(T value) override {
        EventData<T>::AssignAndNotify(value);
        try {
            SaveStore::Default().Store(Name, EventData<T>::Value());
        } catch (const StoreError& e) {
            Log::Exception(e, "\"" + Name + "\" is kept and written with the next change");
        }
    }

    // Adds `delta` (a payment: a negative one), the sum bounded to the range, so
    // that no payout can wrap a count around.
    void Add(T delta)
        requires std::is_integral_v<T>
    {
        SetValue(Plus(delta));
    }
    // What Add(delta) would set, without setting it.
    T Plus(T delta) const
        requires std::is_integral_v<T>
    {
        T sum{};
        if (__builtin_add_overflow(EventData<T>::Value(), delta, &sum)) {
            sum = delta > 0 ? _high : _low;
        }
        return std::clamp(sum, _low, _high);
    }

    const std::string Name;

private:
    T _low;
    T _high;
};

}  // namespace tabby
