/*
 * Looks up a registered query by the target's type and a name, runs it once in Awake and sets the
 * objects' active state from the answer. When the lookup or the answer's type fails, the objects
 * stay as they were.
 */
#include "ui/views/ShowByFunc.h"

#include "data/Need.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/text/Format.h"

namespace tabby {

std::map<std::pair<std::type_index, std::string>, ShowByFunc::Query>& ShowByFunc::Registry() {
    static std::map<std::pair<std::type_index, std::string>, Query> registry;
    return registry;
}

void ShowByFunc::Awake() {
    if (InvokeTarget == nullptr || FuncName.empty()) {
        return;
    }
    // The dynamic type must match the registered one exactly; a query registered for a base class
    // is not found.
    const std::type_info& type = typeid(*InvokeTarget);
    auto query = Registry().find({std::type_index(type), FuncName});
    if (query == Registry().end()) {
        Log::Error(Format("ShowByFunc: {0}.{1} not found!", ShortTypeName(type), FuncName));
        return;
    }
    std::any answer = query->second(*InvokeTarget);
    const bool* result = std::any_cast<bool>(&answer);
    if (result == nullptr) {
        Log::Error(
            Format("ShowByFunc: {0}.{1} should return bool!", ShortTypeName(type), FuncName));
        return;
    }
    // With Show false, an answer of false makes the objects visible.
    bool visible = *result == Show;
    if (Targets.empty()) {
        GetNode()->SetActive(visible);
    }
    for (Node* target : Targets) {
        target->SetActive(visible);
    }
}

}  // namespace tabby
