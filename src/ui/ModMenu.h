#pragma once

#include "ui/UIMod.h"

namespace tabby {

// The main view stack of the menu scene: full-screen pages and dialogs.
class ModMenu : public UIMod<ModMenu> {};

}  // namespace tabby
