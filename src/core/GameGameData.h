#pragma once

#include <map>

#include "core/BlockData.h"
#include "core/Coord.h"
#include "core/GridData.h"

namespace tabby {

class Block;
class Game;

// The round's own numbers, and saving and rebuilding the round under the key
// "game_data" of the save store.
class GameGameData {
public:
    static constexpr const char* SAVE_KEY = "game_data";

    explicit GameGameData(Game& game) : _game(game) {}

    int Score = 0;
    // The most frequent plain block kind on the board; -1 when there is none.
    int MaxBlockType = -1;
    int ReliveCount = 0;
    std::map<const Block*, int> BlockIndexMap;
    std::map<int, Block*> IndexBlockMap;

    // Numbers the live blocks 0, 1, 2 ... in the board's child order.
    void UpdateBlockIndexMap();
    std::map<int, BlockData> GetBlockDatas() const;
    std::map<Coord, GridData> GetGridDatas() const;
    void Save() const;
    // A saved round exists, can be read, and the last round did not end.
    bool CanRecover() const;
    // Rebuilds the saved round on a cleared board, cell by cell and block by
    // block; throws GameError "恢复失败" when CanRecover() is false.
    void Recover();
    void SetBlockDatas(const std::map<int, BlockData>& datas);
    void SetGridDatas(const std::map<Coord, GridData>& datas);

private:
    static bool RecordIsReadable();

    Game& _game;
};

}  // namespace tabby
