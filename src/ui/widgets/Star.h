#pragma once

#include "ui/widgets/GToggle.h"

namespace tabby {

// One star of a rating row: a two-picture switch whose on picture is the lit
// star (OnImg) and whose off picture is the unlit one (OffImg). Pressing it
// (not releasing) raises OnClick; the rating row decides what lights.
class Star : public GToggle {
public:
    bool Select() const { return IsOn(); }
    void SetSelect(bool lit) { SetIsOn(lit); }
};

}  // namespace tabby
