#pragma once

#include <map>
#include <memory>
#include <string>

#include "data/BlockAttribute.h"
#include "data/BlockType.h"
#include "data/GemStoreData.h"
#include "data/OutLevelData.h"
#include "data/RandomBuilder.h"
#include "data/ScoreData.h"
#include "data/ToolType.h"
#include "engine/scene/Singleton.h"

namespace tabby {

class JObject;
class TextAsset;

// The game's tuning tables, read once from the configuration text when the
// component is created and read-only afterwards.
//
// Each section of the text is an object whose "Values" member is an array of
// rows; cells are read by position. A bad text throws the JSON library's error
// for the access that failed, or GameError for a text that is no JSON object, a
// cell that is no 32-bit whole number, a negative weight or weights that add up
// beyond an int, level bounds with a gap or that do not rise, an unknown kind
// text or a repeated key; the tables read before the failure stay filled.
class ConfigController : public Singleton<ConfigController> {
public:
    explicit ConfigController(std::string text) : config(std::move(text)) {}

    // What keeps the text from loading as the tables (the error loading would
    // raise); empty when it loads. An override of the text is checked with it.
    static std::string TextFault(const TextAsset& text);

    // The in-round level and its progress for a round's score.
    ScoreData GetScoreDataByScore(int score) const;
    // The experience level and its progress for the player's total experience.
    ScoreData GetOutScoreDataByScore(int score) const;

    std::string config;
    std::map<int, OutLevelData> outLevelDataMap;
    std::map<ToolType, GemStoreData> gemStoreDataMap;
    std::map<int, RandomBuilder<BlockType>> levelBlockRandomMap;
    std::map<int, RandomBuilder<BlockAttribute>> levelAttributeMap;
    std::map<int, RandomBuilder<int>> levelRowLengthMap;
    std::map<int, RandomBuilder<int>> levelBlockLengthMap;

protected:
    void Awake() override;

private:
    void ReadTables();
    void ReadGameLevel();
    void ReadOutLevel();
    void ReadGemStore();
    void ReadBlockType();
    void ReadBlockAttribute();
    template <class T>
    void ReadWeights(const char* section, std::map<int, RandomBuilder<T>>& into,
                     const std::vector<T>& candidates);
    static ScoreData LevelOf(const std::map<int, int>& bounds, int score);

    std::shared_ptr<JObject> _jConfig;
    std::map<int, int> _levelScoreMap;
    std::map<int, int> _outLevelScoreMap;
};

}  // namespace tabby
