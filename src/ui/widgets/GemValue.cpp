#include "ui/widgets/GemValue.h"

#include <string>

#include "data/Need.h"
#include "data/PublicDataController.h"
#include "engine/ui/Text.h"

namespace tabby {

void GemValue::UpdateValue() {
    valueText->SetContent(
        std::to_string(Need<PublicDataController>("The gem count").gemCount.Value()));
}

void GemValue::Start() {
    UpdateValue();
    // The profile outlives most screens: a label that is gone hears nothing.
    Weak<GemValue> self(this);
    Need<PublicDataController>("The gem count").gemCount.OnValueChange.Add([self](int, int gems) {
        if (GemValue* value = self.Get()) {
            value->valueText->SetContent(std::to_string(gems));
        }
    });
}

}  // namespace tabby
