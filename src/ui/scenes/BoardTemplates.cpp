/*
 * Registers the templates for blocks and effects and assembles the board that uses them. Grids
 * receives template names, not nodes; block names come from BlockPath both at registration and in
 * the board's table, so the two agree. The board's layers follow the order of its children: cells,
 * then blocks, then flashes. Its own invisible image takes the pointer, while the pictures above
 * it are decor that lets it through.
 */
#include "ui/scenes/BoardTemplates.h"

#include <string>

#include "core/Block.h"
#include "core/FlashArc.h"
#include "core/Grids.h"
#include "core/InputHandler.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleEmitter.h"
#include "ui/round/FrameFX.h"
#include "ui/widgets/NodeBuilders.h"
#include "ui/widgets/Palette.h"

namespace tabby {

namespace {

constexpr float CELL_SIZE = 100;
constexpr float SPACE = 10;
// Gaps lie only between cells, one fewer than there are cells: 8 cells would give 8 * 100 + 7 * 10
// = 870.
constexpr float BoardSide(int cells) {
    return static_cast<float>(cells) * CELL_SIZE + static_cast<float>(cells - 1) * SPACE;
}
constexpr float BOARD_WIDTH = BoardSide(GridStateContainer::WIDTH);
constexpr float BOARD_HEIGHT = BoardSide(GridStateContainer::HEIGHT);
constexpr float GEM_SIZE = 64;
constexpr float ARC_THICKNESS = 48;

std::string BlockName(int type, int length) {
    return "Block" + std::to_string(type) + "_" + std::to_string(length);
}

std::string BlockPath(int type, int length) {
    return "Blocks/" + BlockName(type, length);
}

// An image that covers its parent and lets the pointer through to the board.
Node* Overlay(Node* parent, std::string name, std::string sprite, Image::Type type) {
    Node* node = AddStretched(parent, std::move(name));
    AddDecor(node, std::move(sprite), type);
    return node;
}

Node* MakeBlock(Node* parent, int type, int length) {
    Node* node = AddNode(parent, BlockName(type, length));
    float lengthF = static_cast<float>(length);
    // A block also covers the gaps between its cells, so it lines up with the grid: length 3 is 3
    // * 100 + 2 * 10 = 320 wide.
    node->SetSize({CELL_SIZE * lengthF + SPACE * (lengthF - 1), CELL_SIZE});
    AddDecor(node, "Sprites/block_" + std::to_string(type) + "_" + std::to_string(length));
    auto* block = node->AddComponent<Block>();
    block->Type = type;
    block->Length = length;
    return node;
}

// The gem a block carries, with a little glitter around it. The gem sits where
// the gem sprite draws it: on the back of a long cat, at a one-cell cat's paw.
Node* MakeGemEffect(Node* parent, int length) {
    Node* node = Overlay(parent, "GemFX", "Sprites/gem_block_" + std::to_string(length),
                         Image::Type::Simple);
    float width = CELL_SIZE * static_cast<float>(length) + SPACE * static_cast<float>(length - 1);
    // Measured from the block's centre. On longer blocks the gem spans from 34 after the left edge
    // to 94 before the right one: at length 2 the width is 210, the middle of 34 and 116 is 75,
    // and 75 - 105 = -30. The width cancels out, so x is -30 for each longer block.
    Vec2 gem = length == 1 ? Vec2{28, -28} : Vec2{(34 + width - 94) / 2 - width / 2, -6};
    Node* glitter = node->AddChild("Glitter");
    glitter->SetAnchoredPosition(gem);
    auto* emitter = glitter->AddComponent<ParticleEmitter>();
    // At 2.5 sparkles a second, each living at most 0.9 seconds, about two are alive at once, well
    // below the cap of 8.
    emitter->SetSettings({.sprite = "Sprites/sparkle",
                          .rate = 2.5f,
                          .lifetimeMin = 0.5f,
                          .lifetimeMax = 0.9f,
                          .speedMin = 8,
                          .speedMax = 24,
                          .spawnRadius = 22,
                          .sizeStart = 18,
                          .sizeEnd = 2,
                          .colorStart = Color::White(),
                          .colorEnd = Palette::GOLD_CLEAR,
                          .maxParticles = 8,
                          // Redrawn 15 times a second, they drift a pixel or
                          // so and shrink about two between redraws: still a
                          // smooth twinkle, at half the cost of 30.
                          .redrawInterval = 1.0f / 15});
    return node;
}

Node* MakeFlash(Node* parent) {
    Node* node = AddNode(parent, "FlashFX");
    // Only the thickness is fixed here; the width starts at zero.
    node->SetSize({0, ARC_THICKNESS});
    AddDecor(node, "Sprites/lightning");
    node->AddComponent<FlashArc>();
    return node;
}

Node* MakeGem(Node* parent) {
    Node* node = AddNode(parent, "Gem");
    node->SetSize({GEM_SIZE, GEM_SIZE});
    AddDecor(node, "Sprites/gem");
    return node;
}

// A plain node without an image, stretched over its parent so that its children are placed within
// the board's own area.
Node* Container(Node* parent, std::string name) {
    Node* node = parent->AddChild(std::move(name));
    node->Stretch();
    return node;
}

}  // namespace

void RegisterBoardTemplates() {
    for (int type = 1; type <= Grids::BLOCK_KINDS; ++type) {
        for (int length = 1; length <= Grids::MAX_LENGTH; ++length) {
            // The template is built long after the loop has ended, so type and length are captured
            // by value.
            Templates::Register(BlockPath(type, length), [type, length](Node* parent) {
                return MakeBlock(parent, type, length);
            });
        }
    }
    for (int length = 1; length <= Grids::MAX_LENGTH; ++length) {
        // The gem effect depends on the block's length alone, so the block kinds share one
        // template per length.
        Templates::Register("FX/GemBlock" + std::to_string(length),
                            [length](Node* parent) { return MakeGemEffect(parent, length); });
    }
    Templates::Register("FX/FlashFX", MakeFlash);
    Templates::Register("FX/FrameFX", [](Node* parent) {
        Node* node = AddStretched(parent, "FrameFX");
        node->AddComponent<FrameFX>()->frame = "Sprites/frame";
        return node;
    });
    Templates::Register("FX/Gem", MakeGem);
}

Grids* BuildBoard(Node* parent) {
    RegisterBoardTemplates();
    Node* node = AddNode(parent, "Grids");
    node->SetSize({BOARD_WIDTH, BOARD_HEIGHT});
    // An invisible image over the whole board catches the pointer for the input
    // handler; blocks and effects let it through.
    node->AddComponent<Image>()->SetColor(Color::Clear());
    Overlay(node, "Cells", "Sprites/board_cells", Image::Type::Simple);
    auto* grids = node->AddComponent<Grids>();
    grids->cellSize = CELL_SIZE;
    grids->space = SPACE;
    grids->gem = "Sprites/gem";
    grids->gemPre = "FX/Gem";
    grids->flashFX = "FX/FlashFX";
    grids->frameFX = "FX/FrameFX";
    for (int type = 1; type <= Grids::BLOCK_KINDS; ++type) {
        for (int length = 1; length <= Grids::MAX_LENGTH; ++length) {
            // Both numbers count from 1 and the table from 0, with all lengths of one kind next to
            // each other: type 1, length 1 is entry 0, and type 2, length 1 is entry MAX_LENGTH.
            grids->blockPrefabs[static_cast<size_t>((type - 1) * Grids::MAX_LENGTH + length - 1)] =
                BlockPath(type, length);
        }
    }
    // Made after the cells and before the flash container, so blocks cover the cells and flashes
    // cover the blocks.
    grids->blockContainer = Container(node, "BlockContainer");
    grids->flashContainer = Container(node, "FlashContainer");
    node->AddComponent<InputHandler>();
    return grids;
}

}  // namespace tabby
