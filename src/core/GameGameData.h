#pragma once

#include <map>
#include <optional>
#include <string>

#include "core/BlockData.h"
#include "core/Coord.h"
#include "core/GridData.h"
#include "core/SaveData.h"
#include "engine/store/SaveStore.h"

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
    // Stores the round under SAVE_KEY. A store that cannot take it (a full
    // disk, a file gone bad) is logged and the round goes on in memory; the
    // next save tries again. False when the round is not in the store.
    // With `turn`, the writes held in it go to the store with the round.
    bool Save(SaveStore::Transaction* turn = nullptr);
    // Saves the round as it will be once the rows from `lowestRow` up are
    // cleared, as a relive clears them: stored with the relive's payment, it
    // lets a program killed before the clearing resume the relived round
    // rather than the death. Numbers the blocks itself; false as for Save().
    bool SaveClearedFrom(int lowestRow);
    // Why the last save failed; empty when it worked or none was made yet.
    const std::string& SaveFailure() const { return _saveFailure; }
    // A saved round exists, may be resumed and holds together on this board.
    // A damaged one is logged and set aside in the store (see ResumableRecord).
    bool CanRecover() const { return ResumableRecord().has_value(); }
    // Rebuilds the saved round on a cleared board, cell by cell and block by
    // block; throws GameError "恢复失败" when CanRecover() is false.
    void Recover();
    void SetBlockDatas(const std::map<int, BlockData>& datas);
    void SetGridDatas(const std::map<Coord, GridData>& datas);

private:
    SaveData Record() const;
    bool Store(const SaveData& data, SaveStore::Transaction* turn = nullptr);
    // The saved round when there is one to resume. A record that fails any
    // check is logged and moved to a key of its own, so that the next save
    // cannot write over it, and is not resumed.
    std::optional<SaveData> ResumableRecord() const;
    // Throws SaveDataError unless every block sits on the cells it covers.
    void CheckPositions(const SaveData& data) const;

    Game& _game;
    std::string _saveFailure;
};

}  // namespace tabby
