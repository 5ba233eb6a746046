#pragma once

#include "ui/views/UIMod.h"

namespace tabby {

// The tip layer: only spawns tip elements such as "UI/CommonTip", outside any page.
class ModTip : public UIMod<ModTip> {};

}  // namespace tabby
