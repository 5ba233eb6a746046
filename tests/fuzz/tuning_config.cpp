// The tuning configuration: read whole or refused with an error, and what was
// read answers every question the game asks of it.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "data/ConfigController.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "fuzz/FuzzHome.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tabby;
    fuzz::FuzzHome::Get();
    Engine engine;
    Node* node = engine.CreateRoot("Data");
    ConfigController* config = nullptr;
    try {
        config = node->AddComponent<ConfigController>(
            std::string(reinterpret_cast<const char*>(data), size));
    } catch (const std::exception&) {
        // A bad text stops the game at its start with the error.
        return 0;
    }
    for (int score : {INT_MIN, -1, 0, 1, 100, 10000, INT_MAX}) {
        config->GetScoreDataByScore(score);
        config->GetOutScoreDataByScore(score);
    }
    auto draw = [](const auto& tables) {
        for (const auto& [level, builder] : tables) {
            try {
                builder.GetNext();
            } catch (const std::exception&) {
                // A table without weights is refused when drawn from.
            }
        }
    };
    draw(config->levelBlockRandomMap);
    draw(config->levelAttributeMap);
    draw(config->levelRowLengthMap);
    draw(config->levelBlockLengthMap);
    return 0;
}
