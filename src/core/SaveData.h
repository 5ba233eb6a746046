#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/BlockData.h"
#include "core/Coord.h"
#include "core/GridData.h"
#include "core/TipBar.h"

namespace tabby {

class JObject;

// A saved round, stored whole under one key as JSON with these field names.
struct SaveData {
    SaveData() = default;
    SaveData(int score_, int maxBlockType_, std::map<int, BlockData> blockDatas_,
             std::map<Coord, GridData> gridDatas_, std::vector<TipBar> nextTips_, int reliveCount_)
        : score(score_),
          maxBlockType(maxBlockType_),
          reliveCount(reliveCount_),
          blockDatas(std::move(blockDatas_)),
          gridDatas(std::move(gridDatas_)),
          nextTips(std::move(nextTips_)) {}

    int score = 0;
    int maxBlockType = -1;
    int reliveCount = 0;
    std::map<int, BlockData> blockDatas;
    std::map<Coord, GridData> gridDatas;
    std::vector<TipBar> nextTips;

    std::string ToJsonText() const;
    // Throws the JSON library's errors for a text that is not a saved round.
    static SaveData FromJsonText(const std::string& text);
    // The record describes a board the rules could have made: blocks of kinds
    // and lengths that exist, each covering its cells exactly, all 80 cells,
    // and a preview that fits the bottom row.
    bool IsConsistent() const;
};

}  // namespace tabby
