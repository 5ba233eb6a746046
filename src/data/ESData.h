#pragma once

#include <string>

#include "data/EventData.h"
#include "engine/store/SaveStore.h"

namespace tabby {

// An observable value kept under `Name` in the default save store: loaded once
// when created (or, when the key is missing, defaulted and written at once), and
// written on every assignment after the listeners ran. Store failures throw
// StoreError to the caller.
template <class T>
class ESData : public EventData<T> {
public:
    ESData(std::string name, T defaultValue) : Name(std::move(name)) {
        SaveStore& store = SaveStore::Default();
        if (store.KeyExists(Name)) {
            EventData<T>::AssignAndNotify(store.Load<T>(Name));
        } else {
            ESData::SetValue(defaultValue);
        }
    }

    void SetValue(T value) override {
        EventData<T>::AssignAndNotify(value);
        SaveStore::Default().Store(Name, EventData<T>::Value());
    }

    const std::string Name;
};

}  // namespace tabby
