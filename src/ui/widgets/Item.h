#pragma once

#include "engine/scene/Component.h"

namespace tabby {

// Marks an entry of a list in the gem screens; it has no behaviour of its own.
class Item : public Component {};

}  // namespace tabby
