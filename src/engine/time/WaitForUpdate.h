#pragma once

#include "engine/time/Routine.h"

namespace tabby {

// A wait that is over as soon as it begins: the routine goes on in the next
// frame, as after any suspension.
struct WaitForUpdate : NextFrame {};

}  // namespace tabby
