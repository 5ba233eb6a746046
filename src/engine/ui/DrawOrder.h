#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/math/Rect.h"

namespace tabby {

class Graphic;

// A graphic as the scene draws it.
struct DrawEntry {
    Graphic* graphic = nullptr;
    float groupAlpha = 1;  // product of the canvas groups above it
    bool blocked = false;  // a canvas group above it lets input pass through
    // World-space rectangle it shows in: the meet of the clips above it.
    std::optional<Rect> clip{};
};

// The live graphics of the current engine's scene, back to front: canvases by
// sorting order (stable), and within one canvas in tree order. Drawing walks
// it forwards, pointer input backwards.
class DrawOrder {
public:
    static std::vector<DrawEntry> Collect();
    // The frontmost graphic whose entry `accepts`, or nullptr: the last such
    // entry of Collect(), found without building and sorting the whole list.
    static Graphic* Topmost(const std::function<bool(const DrawEntry&)>& accepts);
};

}  // namespace tabby
