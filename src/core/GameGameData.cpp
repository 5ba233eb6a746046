/*
 * Turns the running round into a SaveData record and a stored record back into a running round.
 * Saving reads the scene: the blocks get numbers, Record gathers blocks, cells and counters, and
 * Store writes them as JSON. Loading goes the other way: ResumableRecord parses and checks the
 * record, then Recover creates the blocks and fills in the cells. The block numbers tie cells to
 * blocks in both directions, so BlockIndexMap must be refreshed with UpdateBlockIndexMap before
 * Save, which does not do it itself.
 */
#include "core/GameGameData.h"

#include <cmath>

#include "core/Block.h"
#include "core/Game.h"
#include "core/Grids.h"
#include "core/GridsConvertor.h"
#include "core/NextTip.h"
#include "core/SaveData.h"
#include "data/GameError.h"
#include "data/Lookup.h"
#include "data/Need.h"
#include "data/PublicDataController.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "engine/store/SaveStore.h"
#include "engine/store/StoreError.h"

namespace tabby {

namespace {

void SetAside(SaveStore& store, const std::exception& fault) {
    // The record is moved before the message is logged, because the message names the key it now
    // lies under.
    std::string aside = store.SetAside(GameGameData::SAVE_KEY);
    Log::Error(std::string(fault.what()) + "; it is kept under \"" + aside +
               "\" and a new round starts");
}

}  // namespace

void GameGameData::UpdateBlockIndexMap() {
    BlockIndexMap.clear();
    Node* container = _game.grids->blockContainer;
    for (size_t i = 0; i < container->ChildCount(); ++i) {
        if (const Block* block = container->Child(i)->GetComponent<Block>()) {
            // The number is the child index, so a child without a Block leaves a gap: block, other
            // node, block gives 0 and 2.
            BlockIndexMap[block] = static_cast<int>(i);
        }
    }
}

std::map<int, BlockData> GameGameData::GetBlockDatas() const {
    std::map<int, BlockData> datas;
    Node* container = _game.grids->blockContainer;
    for (size_t i = 0; i < container->ChildCount(); ++i) {
        Node* node = container->Child(i);
        const Block* block = node->GetComponent<Block>();
        if (block == nullptr) {
            continue;
        }
        // The number comes from the last UpdateBlockIndexMap call and not from i, so a block added
        // since then has no entry here.
        int num = Lookup(BlockIndexMap, block, "BlockIndexMap");
        datas.emplace(num, BlockData(num, block->Type, block->Length, node->AnchoredPosition(),
                                     block->IsGemBlock()));
    }
    return datas;
}

std::map<Coord, GridData> GameGameData::GetGridDatas() const {
    std::map<Coord, GridData> datas;
    const GridStateContainer& table = _game.grids->gridStateContainer;
    for (int x = 0; x < GridStateContainer::WIDTH; ++x) {
        for (int y = 0; y < GridStateContainer::HEIGHT; ++y) {
            const GridState& state = table.GetState({x, y});
            const Block* owner = state.OwnBlock.Get();
            // An owner that reads as null is written as -1, which SetGridDatas turns back into
            // null.
            int number = owner != nullptr ? Lookup(BlockIndexMap, owner, "BlockIndexMap") : -1;
            datas.emplace(Coord{x, y}, GridData(state.IsUse, state.BlockPart, number));
        }
    }
    return datas;
}

SaveData GameGameData::Record() const {
    return SaveData(Score, MaxBlockType, GetBlockDatas(), GetGridDatas(), _game.nextTip->Config(),
                    ReliveCount);
}

bool GameGameData::Save(SaveStore::Transaction* turn) {
    return Store(Record(), turn);
}

bool GameGameData::SaveClearedFrom(int lowestRow) {
    UpdateBlockIndexMap();
    SaveData data = Record();
    std::map<int, BlockData> kept;
    // Only the copied record is changed; the live board keeps its rows. With lowestRow 5, cells at
    // y 5 and above become free, and a block owning cells in row 4 is kept.
    for (auto& [coord, cell] : data.gridDatas) {
        if (coord.y >= lowestRow) {
            cell = GridData();
        } else if (cell.ownBlock != -1) {
            // A block of three cells comes by here three times. The first extract moves it to
            // kept; the later ones yield an empty handle, which insert ignores.
            kept.insert(data.blockDatas.extract(cell.ownBlock));
        }
    }
    // Blocks on their way out (a clear still shaking them) own no cell: they
    // go too.
    data.blockDatas = std::move(kept);
    return Store(data);
}

bool GameGameData::Store(const SaveData& data, SaveStore::Transaction* turn) {
    try {
        // The round is stored before the turn commits, so a failure here skips the commit. A
        // StoreError from Commit ends in the same handler.
        SaveStore::Default().StoreRecord(SAVE_KEY, data.ToJsonText());
        if (turn != nullptr) {
            turn->Commit();
        }
    } catch (const StoreError& e) {
        // Only the first failure in a row is logged, while the kept reason is replaced each time.
        if (_saveFailure.empty()) {
            Log::Exception(e, "The round could not be saved; it goes on and saves again next turn");
        }
        _saveFailure = e.what();
        return false;
    }
    if (!_saveFailure.empty()) {
        Log::Info("The round is saved again");
        _saveFailure.clear();
    }
    return true;
}

std::optional<SaveData> GameGameData::ResumableRecord() const {
    SaveStore& store = SaveStore::Default();
    if (!store.KeyExists(SAVE_KEY) ||
        Need<PublicDataController>("The saved round").isFinishGame.Value()) {
        return std::nullopt;
    }
    try {
        SaveData data = SaveData::FromJsonText(store.LoadRecord(SAVE_KEY));
        // A misplaced block throws SaveDataError, so it is handled like a record that fails to
        // parse.
        CheckPositions(data);
        return data;
    } catch (const SaveDataError& e) {
        SetAside(store, e);
    } catch (const StoreError& e) {
        // Stored as another kind of value than a record.
        SetAside(store, e);
    }
    return std::nullopt;
}

void GameGameData::CheckPositions(const SaveData& data) const {
    const Grids::Convertor& convertor = *_game.grids->convertor;
    Vec2 origin = convertor.GetLocalPositionByCoord({0, 0});
    // The distance between diagonal neighbours gives the size of one cell step in x and y.
    Vec2 pitch = convertor.GetLocalPositionByCoord({1, 1}) - origin;
    for (const auto& [coord, cell] : data.gridDatas) {
        if (cell.blockPart != 1) {
            continue;
        }
        const BlockData& block = data.blockDatas.at(cell.ownBlock);
        // Only the cell with part 1 is compared with the block's position. With a pitch of 100, a
        // block 50 off its place passes and one 51 off throws.
        Vec2 expected = convertor.GetLocalPositionByCoord(coord, block.lenght);
        // A block may be saved a little off its place, never off its cells.
        if (std::abs(block.localPos.x - expected.x) > pitch.x / 2 ||
            std::abs(block.localPos.y - expected.y) > pitch.y / 2) {
            throw SaveDataError("The saved round has block " + std::to_string(block.num) +
                                " away from its cells at " + coord.ToString());
        }
    }
}

void GameGameData::Recover() {
    std::optional<SaveData> data = ResumableRecord();
    if (!data) {
        throw GameError("恢复失败");
    }
    // Nothing in the round changes until the record has passed every check, so a refused one
    // leaves the fields untouched.
    Score = data->score;
    MaxBlockType = data->maxBlockType;
    ReliveCount = data->reliveCount;
    // Blocks come first, because SetGridDatas finds the owners in the IndexBlockMap filled here.
    SetBlockDatas(data->blockDatas);
    SetGridDatas(data->gridDatas);
    // RandonConfig draws by the level of the current score, so the score has to be restored before
    // this.
    _game.nextTip->SetConfig(data->nextTips.empty() ? _game.RandonConfig() : data->nextTips);
}

void GameGameData::SetBlockDatas(const std::map<int, BlockData>& datas) {
    // This empties the map only; blocks already on the board stay there, so the caller must clear
    // it beforehand.
    IndexBlockMap.clear();
    for (const auto& [num, data] : datas) {
        Node* node = Templates::Instantiate(_game.grids->GetBlockPrefab(data.type, data.lenght),
                                            _game.grids->blockContainer);
        node->SetAnchoredPosition(data.localPos);
        Block* block = node->GetComponent<Block>();
        block->SetIsGemBlock(data.isGemBlock);
        IndexBlockMap[num] = block;
    }
}

void GameGameData::SetGridDatas(const std::map<Coord, GridData>& datas) {
    GridStateContainer& table = _game.grids->gridStateContainer;
    for (const auto& [coord, data] : datas) {
        GridState& state = table.GetState(coord);
        state.IsUse = data.isUse;
        state.BlockPart = data.blockPart;
        state.OwnBlock =
            data.ownBlock == -1 ? nullptr : Lookup(IndexBlockMap, data.ownBlock, "IndexBlockMap");
    }
}

}  // namespace tabby
