#pragma once

#include <array>
#include <memory>
#include <string>

#include "core/GridStateContainer.h"
#include "core/StatParam.h"
#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace tabby {

class Node;

// The board: its cell table, the block objects under `blockContainer`, the rule
// engine and the coordinate convertor. Templates are named by their resource
// paths (see Templates).
class Grids : public Component {
public:
    class Convertor;
    class BlockController;

    static constexpr int BLOCK_KINDS = 6;
    static constexpr int MAX_LENGTH = 4;

    Grids();
    ~Grids() override;

    // --- Scene-assigned ----------------------------------------------------
    std::string gem;
    // Where flying gems end: the gem counter of the in-round board.
    Weak<Node> gemPos;
    // Template of one flying gem.
    std::string gemPre;
    // Template of each (Type, Length) at (Type - 1) * 4 + (Length - 1).
    std::array<std::string, BLOCK_KINDS * MAX_LENGTH> blockPrefabs;
    // Parent of the live blocks; its children, in order, are the board's blocks.
    Node* blockContainer = nullptr;
    Node* flashContainer = nullptr;
    // Where blocks fly to when the round ends.
    Weak<Node> mouth;
    // Template of the electric arc; it carries a FlashArc.
    std::string flashFX;
    // Template of the frame put on a block that lightning destroys.
    std::string frameFX;
    float cellSize = 100;
    float space = 10;
    // Where the statistics events of the board go; unset, they go nowhere, so
    // the board works without the client.
    StatTrigger statTrigger;

    // --- Made by the board -------------------------------------------------
    GridStateContainer gridStateContainer;
    std::unique_ptr<Convertor> convertor;
    std::unique_ptr<BlockController> blockController;

    // Throws std::out_of_range for a type outside 1..6 or a length outside 1..4.
    const std::string& GetBlockPrefab(int type, int length) const;
    // Frees every cell, then destroys every block object.
    void Clear();

protected:
    void Awake() override;
};

}  // namespace tabby
