#pragma once

#include "engine/math/Vec2.h"

namespace tabby {

class AdGemTimer;
class GemStoreDialog;
class GemValue;
class Node;

// The gem screens' parts.

// The popup "GemStore" on the popup layer over `canvas`, hidden; set it to a
// tool before showing it.
GemStoreDialog* BuildGemStorePopup(Node* canvas);
// The free-gem button centred at `centre` in `parent`; its gems fly to `gemPos`.
AdGemTimer* BuildAdGemTimer(Node* parent, Vec2 centre, Node* gemPos);
// The player's gem count on a pill centred at `centre` in `parent`.
GemValue* BuildGemValue(Node* parent, Vec2 centre);

}  // namespace tabby
