#include "core/SaveData.h"

#include "core/GridStateContainer.h"
#include "json/JArray.h"
#include "json/JObject.h"

namespace tabby {

namespace {

std::shared_ptr<JObject> BlockJson(const BlockData& data) {
    auto block = std::make_shared<JObject>();
    block->Set("num", data.num);
    block->Set("type", data.type);
    block->Set("lenght", data.lenght);
    block->Set("isGemBlock", data.isGemBlock);
    auto pos = std::make_shared<JObject>();
    pos->Set("x", data.localPos.x);
    pos->Set("y", data.localPos.y);
    block->Set("localPos", pos);
    return block;
}

BlockData BlockOf(const JToken& block) {
    const JTokenPtr pos = block.At("localPos");
    return BlockData(
        block.At("num")->AsInt(), block.At("type")->AsInt(), block.At("lenght")->AsInt(),
        Vec2{pos->At("x")->AsFloat(), pos->At("y")->AsFloat()}, block.At("isGemBlock")->AsBool());
}

}  // namespace

std::string SaveData::ToJsonText() const {
    JObject root;
    root.Set("score", score);
    root.Set("maxBlockType", maxBlockType);
    root.Set("reliveCount", reliveCount);
    auto blocks = std::make_shared<JObject>();
    for (const auto& [num, data] : blockDatas) {
        blocks->Set(std::to_string(num), BlockJson(data));
    }
    root.Set("blockDatas", blocks);
    // Cells are keyed "[x,y]".
    auto grid = std::make_shared<JObject>();
    for (const auto& [coord, data] : gridDatas) {
        auto cell = std::make_shared<JObject>();
        cell->Set("isUse", data.isUse);
        cell->Set("blockPart", data.blockPart);
        cell->Set("ownBlock", data.ownBlock);
        grid->Set(coord.ToString(), cell);
    }
    root.Set("gridDatas", grid);
    auto tips = std::make_shared<JArray>();
    for (TipBar bar : nextTips) {
        auto tip = std::make_shared<JObject>();
        tip->Set("pos", bar.pos);
        tip->Set("length", bar.length);
        tips->Add(tip);
    }
    root.Set("nextTips", tips);
    return root.ToString();
}

SaveData SaveData::FromJsonText(const std::string& text) {
    auto root = JObject::Parse(text);
    SaveData data;
    data.score = root->At("score")->AsInt();
    data.maxBlockType = root->At("maxBlockType")->AsInt();
    data.reliveCount = root->At("reliveCount")->AsInt();
    auto blocks = root->At("blockDatas")->AsObject();
    for (const std::string& key : blocks->Keys()) {
        BlockData blockData = BlockOf(*blocks->At(key));
        data.blockDatas.emplace(blockData.num, blockData);
    }
    auto grid = root->At("gridDatas")->AsObject();
    for (int x = 0; x < GridStateContainer::WIDTH; ++x) {
        for (int y = 0; y < GridStateContainer::HEIGHT; ++y) {
            Coord coord{x, y};
            JTokenPtr cell = grid->At(coord.ToString());
            data.gridDatas.emplace(
                coord, GridData(cell->At("isUse")->AsBool(), cell->At("blockPart")->AsInt(),
                                cell->At("ownBlock")->AsInt()));
        }
    }
    if (auto tips = root->At("nextTips")->GetArray()) {
        for (int i = 0; i < tips->Count(); ++i) {
            JTokenPtr tip = tips->At(i);
            data.nextTips.push_back({tip->At("pos")->AsInt(), tip->At("length")->AsInt()});
        }
    }
    return data;
}

bool SaveData::IsConsistent() const {
    constexpr int WIDTH = GridStateContainer::WIDTH;
    for (const auto& [num, block] : blockDatas) {
        if (block.num != num || block.type < 1 || block.type > 6 || block.lenght < 1 ||
            block.lenght > 4) {
            return false;
        }
    }
    if (gridDatas.size() != static_cast<size_t>(WIDTH * GridStateContainer::HEIGHT)) {
        return false;
    }
    // Each block covers exactly its length of cells in one row, numbered 1, 2, ...
    // from its head; free cells name no block and no part.
    std::map<int, int> covered;
    for (const auto& [coord, cell] : gridDatas) {
        if (!cell.isUse) {
            if (cell.ownBlock != -1 || cell.blockPart != 0) {
                return false;
            }
            continue;
        }
        auto block = blockDatas.find(cell.ownBlock);
        if (block == blockDatas.end() || cell.blockPart < 1 ||
            cell.blockPart > block->second.lenght) {
            return false;
        }
        Coord head{coord.x - cell.blockPart + 1, coord.y};
        for (int part = 1; part <= block->second.lenght; ++part) {
            auto other = gridDatas.find({head.x + part - 1, head.y});
            if (head.x < 0 || other == gridDatas.end() || other->second.ownBlock != cell.ownBlock ||
                other->second.blockPart != part) {
                return false;
            }
        }
        ++covered[cell.ownBlock];
    }
    for (const auto& [num, block] : blockDatas) {
        if (covered[num] != block.lenght) {
            return false;
        }
    }
    // The preview fits the bottom row without overlapping itself.
    std::vector<bool> taken(WIDTH, false);
    for (TipBar bar : nextTips) {
        if (bar.length < 1 || bar.pos < 0 || bar.pos + bar.length > WIDTH) {
            return false;
        }
        for (int x = bar.pos; x < bar.pos + bar.length; ++x) {
            if (taken[static_cast<size_t>(x)]) {
                return false;
            }
            taken[static_cast<size_t>(x)] = true;
        }
    }
    return true;
}

}  // namespace tabby
