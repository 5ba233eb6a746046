#pragma once

#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "ui/views/UIStack.h"

namespace tabby {

// A view stack that opens views by template name. UIMod<> is the stack itself;
// UIMod<T> adds the module's single instance T::Ins().
template <class T = void>
class UIMod;

template <>
class UIMod<void> : public UIStack {
public:
    // A pooled instance of the named template, outside the page stack.
    virtual Node* Spawn(const std::string& name);
    virtual UIGroup& Cover(const std::vector<std::string>& names, bool destroyBefore = false,
                           const UIArgs& args = {});
    virtual UIGroup& Overlay(const std::vector<std::string>& names, const UIArgs& args = {});

    // The template registered under `name`; empty (absent) when there is none.
    static std::string LoadTemplate(const std::string& name);

private:
    static std::vector<std::string> LoadTemplates(const std::vector<std::string>& names);
};

template <class T>
class UIMod : public UIMod<void> {
public:
    static T* Ins() { return _instance.Get(); }

protected:
    void Awake() override {
        UIMod<void>::Awake();
        _instance = static_cast<T*>(this);
    }

private:
    // Reads empty once the module is destroyed.
    static inline Weak<T> _instance;
};

}  // namespace tabby
