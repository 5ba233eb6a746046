#pragma once

#include <vector>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "localization/LanguageEnum.h"

namespace tabby {

class Node;

// Shows objects only in some languages (show true) or in all but some (show
// false), decided once when the component is created: the `Targets`, or its
// own object when there are none.
class ShowByLang : public Component {
public:
    ShowByLang(std::vector<LanguageEnum> languages, bool shown,
               std::vector<Weak<Node>> targets = {})
        : langs(std::move(languages)), show(shown), Targets(std::move(targets)) {}

    std::vector<LanguageEnum> langs;
    bool show = true;
    std::vector<Weak<Node>> Targets;

protected:
    void Awake() override;
};

}  // namespace tabby
