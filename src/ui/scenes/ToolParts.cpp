/*
 * Registers the templates of two tool effects and gives the round their names, together with the
 * tool buttons' parts on the board that it works with. The lightning is a plain picture; the smoke
 * is a single burst of particles that removes its own node after a set time.
 */
#include "ui/scenes/ToolParts.h"

#include "core/Game.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleEmitter.h"
#include "ui/round/GameBoard.h"
#include "ui/widgets/NodeBuilders.h"

namespace tabby {

namespace {

// Must outlast the burst: its particles start at time 0 and live 0.6 seconds at most, so they are
// gone 0.2 seconds before the node is.
constexpr float SMOKE_SECONDS = 0.8f;
constexpr Color SMOKE{1, 1, 1, 0.8f};
// The same white as SMOKE with no opacity, so the puff fades out without changing its hue.
constexpr Color SMOKE_CLEAR{1, 1, 1, 0};

}  // namespace

void SetUpTools(Game& game, const GameBoard& board) {
    Templates::Register("FX/FlashCat", [](Node* parent) {
        Node* fx = AddCentred(parent, "FlashCat", {0, 0}, {160, 160});
        AddDecor(fx, "Sprites/tool_lightning");
        return fx;
    });
    Templates::Register("FX/Smoke", [](Node* parent) {
        Node* fx = AddCentred(parent, "Smoke", {0, 0}, {10, 10});
        fx->AddComponent<ParticleEmitter>()->SetSettings({.sprite = "Sprites/sparkle",
                                                          .duration = 0.1f,
                                                          .loop = false,
                                                          .rate = 0,
                                                          .bursts = {{.time = 0, .count = 8}},
                                                          .lifetimeMin = 0.3f,
                                                          .lifetimeMax = 0.6f,
                                                          .speedMin = 60,
                                                          .speedMax = 180,
                                                          .sizeStart = 40,
                                                          .sizeEnd = 10,
                                                          .colorStart = SMOKE,
                                                          .colorEnd = SMOKE_CLEAR,
                                                          .spinMin = -90,
                                                          .spinMax = 90});
        Weak<Node> weak(fx);
        // The timer holds the node weakly, as the node may be destroyed before the time is up.
        Tweens::DelayedCall(SMOKE_SECONDS, [weak] { Destroy(weak.Get()); });
        return fx;
    });
    // These names must match the registered ones letter for letter.
    game.flashCatFX = "FX/FlashCat";
    game.smokeFX = "FX/Smoke";
    // The board must have been built by now: tool1 and tool2 are dereferenced here.
    game.tool1Pos = board.tool1->GetNode();
    game.foodImage = board.tool2;
    game.bellImage = board.tool3;
    // Every kind of cat gets the same food for now.
    game.food1 = game.food2 = game.food3 = game.food4 = game.food5 = board.tool2->Sprite();
}

}  // namespace tabby
