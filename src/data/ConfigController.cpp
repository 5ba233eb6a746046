#include "data/ConfigController.h"

#include <climits>
#include <cstdint>
#include <vector>

#include "data/GameError.h"
#include "data/Lookup.h"
#include "engine/text/Format.h"
#include "json/JArray.h"
#include "json/JObject.h"

namespace tabby {

namespace {

// The rows of a section: its "Values" array, each row an array of cells.
std::vector<JTokenPtr> Rows(const JObject& root, const char* section) {
    std::vector<JTokenPtr> rows;
    auto values = root.At(section)->At("Values")->AsArray();
    for (int i = 0; i < values->Count(); ++i) {
        rows.push_back(values->At(i));
    }
    return rows;
}

int Cell(const JTokenPtr& row, int column) {
    return row->At(column)->AsInt();
}

ToolType ToolTypeOf(const std::string& text, bool gemAllowed) {
    if (text == "tool1") {
        return ToolType::Tool1;
    }
    if (text == "tool2") {
        return ToolType::Tool2;
    }
    if (text == "tool3") {
        return ToolType::Tool3;
    }
    if (text == "gem" && gemAllowed) {
        return ToolType::Gem;
    }
    throw GameError("不存在的类型" + text);
}

}  // namespace

void ConfigController::Awake() {
    _jConfig = JObject::Parse(config);
    if (_jConfig == nullptr) {
        throw GameError("the configuration text holds no JSON object");
    }
    ReadGameLevel();
    ReadOutLevel();
    ReadGemStore();
    ReadBlockType();
    ReadBlockAttribute();
    ReadWeights<int>("row_length", levelRowLengthMap, {1, 2, 3, 4, 5, 6, 7, 8});
    ReadWeights<int>("block_length", levelBlockLengthMap, {1, 2, 3, 4});
}

void ConfigController::ReadGameLevel() {
    for (const auto& row : Rows(*_jConfig, "game_level")) {
        AddUnique(_levelScoreMap, Cell(row, 0), Cell(row, 1), "game_level");
    }
    CheckNumbering(_levelScoreMap, "game_level");
}

void ConfigController::ReadOutLevel() {
    for (const auto& row : Rows(*_jConfig, "out_level")) {
        int level = Cell(row, 0);
        AddUnique(_outLevelScoreMap, level, Cell(row, 1), "out_level");
        ToolType kind = ToolTypeOf(row->At(2)->AsString(), true);
        AddUnique(outLevelDataMap, level, OutLevelData(Cell(row, 3), kind), "outLevelDataMap");
    }
    CheckNumbering(_outLevelScoreMap, "out_level");
}

// The level lookups walk the levels 1, 2, ... up to the table's size.
void ConfigController::CheckNumbering(const std::map<int, int>& bounds, const char* table) {
    int count = static_cast<int>(bounds.size());
    if (count > 0 && (bounds.begin()->first != 1 || bounds.rbegin()->first != count)) {
        throw GameError(Format("The levels of {0} are not numbered 1 to {1}.", table, count));
    }
}

void ConfigController::ReadGemStore() {
    for (const auto& row : Rows(*_jConfig, "gem_store")) {
        ToolType tool = ToolTypeOf(row->At(0)->AsString(), false);
        AddUnique(gemStoreDataMap, tool,
                  GemStoreData(tool, Cell(row, 1), Cell(row, 2), Cell(row, 3)), "gem_store");
    }
}

void ConfigController::ReadBlockType() {
    ReadWeights<BlockType>("block_type", levelBlockRandomMap,
                           {BlockType::Common, BlockType::Electric});
}

void ConfigController::ReadBlockAttribute() {
    ReadWeights<BlockAttribute>("block_attribute", levelAttributeMap,
                                {BlockAttribute::Non, BlockAttribute::Gem});
}

// Column k (from 1) of each row is the weight of candidates[k - 1].
template <class T>
void ConfigController::ReadWeights(const char* section, std::map<int, RandomBuilder<T>>& into,
                                   const std::vector<T>& candidates) {
    for (const auto& row : Rows(*_jConfig, section)) {
        std::vector<std::pair<T, int>> weights;
        int64_t total = 0;
        for (size_t k = 0; k < candidates.size(); ++k) {
            int weight = Cell(row, static_cast<int>(k) + 1);
            total += weight;
            if (weight < 0 || total > INT_MAX) {
                throw GameError(Format("The weights of level {0} in {1} are not 0 to {2} in all.",
                                       Cell(row, 0), section, INT_MAX));
            }
            weights.emplace_back(candidates[k], weight);
        }
        AddUnique(into, Cell(row, 0), RandomBuilder<T>(weights), section);
    }
}

ScoreData ConfigController::LevelOf(const std::map<int, int>& bounds, int score) {
    int count = static_cast<int>(bounds.size());
    int lower = 0;
    for (int k = 1; k <= count; ++k) {
        int upper = Lookup(bounds, k, "the level bounds");
        if (lower <= score && score < upper) {
            return ScoreData(k,
                             static_cast<float>(score - lower) / static_cast<float>(upper - lower));
        }
        lower = upper;
    }
    return ScoreData(count, 1.0f);
}

ScoreData ConfigController::GetScoreDataByScore(int score) const {
    return LevelOf(_levelScoreMap, score);
}

ScoreData ConfigController::GetOutScoreDataByScore(int score) const {
    return LevelOf(_outLevelScoreMap, score);
}

}  // namespace tabby
