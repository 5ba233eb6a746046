/*
 * Turns the configuration text into lookup tables and finds the level that belongs to a score.
 * ReadTables parses the text into _jConfig, which the section readers then share; each takes its
 * rows through Rows, checks numbers through Cell and stores them with AddUnique, so a bad cell or
 * repeated key stops the load with an exception. The two score tables are checked once filled, and
 * LevelOf relies on that check when it walks them.
 */
#include "data/ConfigController.h"

#include <cmath>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "data/GameError.h"
#include "data/Lookup.h"
#include "engine/resources/Asset.h"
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

// A cell read as a 32-bit whole number; the JSON library would take 1.5 for 1
// and -2147483649 for 2147483647. A cell of another kind raises its error.
int Cell(const JTokenPtr& row, int column, std::string_view section) {
    JTokenPtr cell = row->At(column);
    if (cell->IsNumber()) {
        double value = cell->AsDouble();
        // A double holds every 32-bit integer exactly, so the comparisons are exact at both
        // limits.
        if (value != std::trunc(value) || value < INT32_MIN || value > INT32_MAX) {
            throw GameError(std::string(section) + ": " + cell->ToString() + " in column " +
                            std::to_string(column) + " is no 32-bit whole number");
        }
    }
    return cell->AsInt();
}

// Gems can be a level's reward but not goods of the gem store, so the caller decides whether "gem"
// counts. Where it doesn't, it ends in the same error as an unknown text, which says that the type
// does not exist.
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

// The lookup walks levels 1 to N and subtracts neighbouring bounds: a gap or a
// bound that does not rise would fail a lookup in the round, or overflow.
void CheckBounds(const std::map<int, int>& bounds, const char* section) {
    int lower = 0;
    // Counting up to the map's size is enough to find any stray key: with levels 1, 2 and 4 the
    // size is 3, and level 3 is missing. An empty table passes.
    for (int level = 1; level <= static_cast<int>(bounds.size()); ++level) {
        auto bound = bounds.find(level);
        if (bound == bounds.end()) {
            throw GameError(std::string(section) + ": level " + std::to_string(level) +
                            " is missing; levels run from 1 without gaps");
        }
        // As `lower` starts at 0, the first bound must be at least 1. Bounds of 100, 300, 300 fail
        // at level 3, since LevelOf would otherwise have a level of zero width.
        if (bound->second <= lower) {
            throw GameError(std::string(section) + ": the bound " + std::to_string(bound->second) +
                            " of level " + std::to_string(level) + " does not rise above " +
                            std::to_string(lower));
        }
        lower = bound->second;
    }
}

}  // namespace

void ConfigController::Awake() {
    ReadTables();
}

std::string ConfigController::TextFault(const TextAsset& text) {
    // Runs the real reader on a throwaway object, so the check accepts just what loading accepts
    // and leaves the tables in use untouched.
    ConfigController trial(text.Text());
    try {
        trial.ReadTables();
    } catch (const std::exception& error) {
        return error.what();
    }
    return {};
}

void ConfigController::ReadTables() {
    // Must come before the section readers, which all dereference _jConfig. They only add to the
    // maps, so a second run on the same object would stop at the first repeated key.
    _jConfig = JObject::Parse(config);
    if (_jConfig == nullptr) {
        throw GameError("the configuration text is no JSON object");
    }
    ReadGameLevel();
    ReadOutLevel();
    ReadGemStore();
    ReadBlockType();
    ReadBlockAttribute();
    // A row here needs nine cells: its key and one weight for each of the eight lengths.
    ReadWeights<int>("row_length", levelRowLengthMap, {1, 2, 3, 4, 5, 6, 7, 8});
    ReadWeights<int>("block_length", levelBlockLengthMap, {1, 2, 3, 4});
}

void ConfigController::ReadGameLevel() {
    for (const auto& row : Rows(*_jConfig, "game_level")) {
        AddUnique(_levelScoreMap, Cell(row, 0, "game_level"), Cell(row, 1, "game_level"),
                  "game_level");
    }
    CheckBounds(_levelScoreMap, "game_level");
}

void ConfigController::ReadOutLevel() {
    for (const auto& row : Rows(*_jConfig, "out_level")) {
        // The columns are level, upper bound, reward kind and reward number. Each row feeds both
        // maps under the same level, so after a full load a level found by score also has its
        // reward entry.
        int level = Cell(row, 0, "out_level");
        AddUnique(_outLevelScoreMap, level, Cell(row, 1, "out_level"), "out_level");
        ToolType kind = ToolTypeOf(row->At(2)->AsString(), true);
        AddUnique(outLevelDataMap, level, OutLevelData(Cell(row, 3, "out_level"), kind),
                  "outLevelDataMap");
    }
    CheckBounds(_outLevelScoreMap, "out_level");
}

void ConfigController::ReadGemStore() {
    for (const auto& row : Rows(*_jConfig, "gem_store")) {
        ToolType tool = ToolTypeOf(row->At(0)->AsString(), false);
        // Columns 1 to 3 go in the order of the GemStoreData constructor: gem cost, tools per
        // purchase, tools per video. Swapping two of them would still load without an error.
        AddUnique(gemStoreDataMap, tool,
                  GemStoreData(tool, Cell(row, 1, "gem_store"), Cell(row, 2, "gem_store"),
                               Cell(row, 3, "gem_store")),
                  "gem_store");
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
    // For "block_type", a row of 3, 80, 20 gives key 3 the weights 80 for Common and 20 for
    // Electric. The order of `candidates` therefore has to match the columns of the text. Cells
    // beyond the last candidate are not read.
    for (const auto& row : Rows(*_jConfig, section)) {
        std::vector<std::pair<T, int>> weights;
        // The builder adds the weights up in an int.
        std::int64_t total = 0;
        for (size_t k = 0; k < candidates.size(); ++k) {
            int column = static_cast<int>(k) + 1;
            int weight = Cell(row, column, section);
            total += weight;
            // Checked after each addition, so the 64-bit total stays far from its own limit and
            // the error names the column that went too far.
            if (weight < 0 || total > INT32_MAX) {
                throw GameError(std::string(section) + ": the weight " + std::to_string(weight) +
                                " in column " + std::to_string(column) +
                                (weight < 0 ? " is negative" : " makes the row's sum too large"));
            }
            weights.emplace_back(candidates[k], weight);
        }
        AddUnique(into, Cell(row, 0, section), RandomBuilder<T>(weights), section);
    }
}

// Each level covers its lower bound but not its upper one. With bounds 100 and 300, a score of 150
// is level 2 with progress (150 - 100) / (300 - 100) = 0.25, and a score of exactly 100 is level 2
// with progress 0. The division is safe from zero because CheckBounds demands rising bounds.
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
    // A score at or past the last bound stays on the last level with full progress. An empty table
    // gives level 0.
    return ScoreData(count, 1.0f);
}

ScoreData ConfigController::GetScoreDataByScore(int score) const {
    return LevelOf(_levelScoreMap, score);
}

// The level returned is also a key of outLevelDataMap, except for the 0 of an empty table.
ScoreData ConfigController::GetOutScoreDataByScore(int score) const {
    return LevelOf(_outLevelScoreMap, score);
}

}  // namespace tabby
