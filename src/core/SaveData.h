#pragma once

#include <climits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/BlockData.h"
#include "core/Coord.h"
#include "core/GridData.h"
#include "core/TipBar.h"

namespace tabby {

// A stored text that is not a saved round this game could have written: not
// JSON, not an object, a field missing or out of range, or a board that does
// not hold together. The message names the first fault found.
class SaveDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A saved round, stored whole under one key as JSON with these field names.
struct SaveData {
    // A round uses at most this many relives.
    static constexpr int MAX_RELIVES = 2;
    // Scoring saturates here, so no stored score can overflow with more points.
    static constexpr int MAX_SCORE = INT_MAX;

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
    // Reads a stored text and checks every field (see Check); throws
    // SaveDataError for anything else.
    static SaveData FromJsonText(std::string_view text);
    // Throws SaveDataError unless the record describes a board the rules could
    // have made: a score, relive count and most frequent kind in their ranges,
    // blocks of kinds and lengths that exist at finite positions, each covering
    // its cells exactly, all 80 cells, and a preview that fits the bottom row.
    void Check() const;
};

}  // namespace tabby
