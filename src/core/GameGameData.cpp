#include "core/GameGameData.h"

#include "core/Block.h"
#include "core/Game.h"
#include "core/Grids.h"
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

namespace tabby {

void GameGameData::UpdateBlockIndexMap() {
    BlockIndexMap.clear();
    Node* container = _game.grids->blockContainer;
    for (size_t i = 0; i < container->ChildCount(); ++i) {
        if (const Block* block = container->Child(i)->GetComponent<Block>()) {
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
            int number = owner != nullptr ? Lookup(BlockIndexMap, owner, "BlockIndexMap") : -1;
            datas.emplace(Coord{x, y}, GridData(state.IsUse, state.BlockPart, number));
        }
    }
    return datas;
}

void GameGameData::Save() const {
    SaveData data(Score, MaxBlockType, GetBlockDatas(), GetGridDatas(), _game.nextTip->Config(),
                  ReliveCount);
    SaveStore::Default().StoreRecord(SAVE_KEY, data.ToJsonText());
}

bool GameGameData::CanRecover() const {
    return SaveStore::Default().KeyExists(SAVE_KEY) &&
           !Need<PublicDataController>("The saved round").isFinishGame.Value() &&
           RecordIsReadable();
}

// A damaged record is reported and not offered, so that the game still starts.
bool GameGameData::RecordIsReadable() {
    try {
        if (SaveData::FromJsonText(SaveStore::Default().LoadRecord(SAVE_KEY)).IsConsistent()) {
            return true;
        }
        Log::Error("The saved round is not consistent; it will not be resumed");
    } catch (const std::exception& e) {
        Log::Exception(e, "The saved round cannot be read; it will not be resumed");
    }
    return false;
}

void GameGameData::Recover() {
    if (!CanRecover()) {
        throw GameError("恢复失败");
    }
    SaveData data = SaveData::FromJsonText(SaveStore::Default().LoadRecord(SAVE_KEY));
    Score = data.score;
    MaxBlockType = data.maxBlockType;
    ReliveCount = data.reliveCount;
    SetBlockDatas(data.blockDatas);
    SetGridDatas(data.gridDatas);
    _game.nextTip->SetConfig(data.nextTips.empty() ? _game.RandonConfig() : data.nextTips);
}

void GameGameData::SetBlockDatas(const std::map<int, BlockData>& datas) {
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
