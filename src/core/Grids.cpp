/*
 * Builds the board's two helpers on waking, looks up block templates by kind and length, and
 * empties both the table and the scene.
 */
#include "core/Grids.h"

#include "core/GridsBlockController.h"
#include "core/GridsConvertor.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"

namespace tabby {

Grids::Grids() = default;

// Defined here because unique_ptr needs the complete Convertor and BlockController types to delete
// them.
Grids::~Grids() = default;

void Grids::Awake() {
    convertor = std::make_unique<Convertor>(*this, *GetNode());
    blockController = std::make_unique<BlockController>(*this, *GetNode());
}

const std::string& Grids::GetBlockPrefab(int type, int length) const {
    if (type < 1 || type > BLOCK_KINDS || length < 1 || length > MAX_LENGTH) {
        throw std::out_of_range("no block template of type " + std::to_string(type) +
                                " and length " + std::to_string(length));
    }
    // Type 3 with length 2 is element (3 - 1) * 4 + (2 - 1) = 9.
    return blockPrefabs[static_cast<size_t>((type - 1) * MAX_LENGTH + (length - 1))];
}

void Grids::Clear() {
    gridStateContainer.Clear();
    if (blockContainer == nullptr) {
        return;
    }
    // The loop relies on Destroy lowering the child count at once.
    while (blockContainer->ChildCount() > 0) {
        Destroy(blockContainer->Child(blockContainer->ChildCount() - 1));
    }
}

}  // namespace tabby
