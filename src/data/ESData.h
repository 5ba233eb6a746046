#pragma once

#include <string>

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
        try {
            SaveStore::Default().Store(Name, EventData<T>::Value());
        } catch (const StoreError& e) {
            Log::Exception(e, "\"" + Name + "\" is kept and written with the next change");
        }
    }

    const std::string Name;
};

}  // namespace tabby
