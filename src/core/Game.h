#pragma once

#include <vector>

#include "core/GameGameData.h"
#include "core/TipBar.h"
#include "engine/Component.h"

namespace tabby {

class Grids;
class NextTip;

// The round controller: owns one round from its start to its end.
class Game : public Component {
public:
    using GameData = GameGameData;

    // Draws that place a block never try more rows than this before falling
    // back to a row built to hold up every block above it.
    static constexpr int MAX_ROW_ATTEMPTS = 1000;

    Game();

    // --- Scene-assigned ----------------------------------------------------
    Grids* grids = nullptr;
    NextTip* nextTip = nullptr;

    // --- The round's own ---------------------------------------------------
    GameData Data;

    // The in-round level of the current score.
    int CurrentLevel() const;
    // A new random planned row for the current level.
    std::vector<TipBar> RandonConfig() const;
    // A random planned row under which nothing in row 1 would fall.
    std::vector<TipBar> RandomConfigNotDown() const;
    // Creates the planned row's blocks in row 0, drawing their kinds and gems.
    void PutInBase(const std::vector<TipBar>& config);

private:
    bool HoldsUpRowOne(const std::vector<TipBar>& config) const;
    std::vector<TipBar> RowUnderRowOne() const;
};

}  // namespace tabby
