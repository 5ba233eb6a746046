// The saved round: the stored text is read, and a record that passes the
// checks is resumed in a whole in-round screen and played until it takes moves.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/Game.h"
#include "core/GameGameData.h"
#include "core/SaveData.h"
#include "data/ConfigController.h"
#include "data/GameError.h"
#include "data/PublicDataController.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/SilentAudio.h"
#include "engine/loop/HeadlessFrontEnd.h"
#include "engine/loop/HeadlessRunner.h"
#include "engine/resources/Asset.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Screen.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Canvas.h"
#include "fuzz/FuzzHome.h"
#include "localization/UResources.h"
#include "ui/scenes/AudioParts.h"
#include "ui/scenes/RoundScene.h"

namespace {

using namespace tabby;

// One in-round screen for the whole run, with the shipped tuning.
class Round {
public:
    Round() {
        fuzz::FuzzHome::Get();
        Screen::SetSize(1080, 1920);
        AudioDevice::Install(std::make_unique<SilentAudio>());
        _engine.SetFrontEnd(&_frontEnd);
        Node* data = _engine.CreateRoot("Data");
        auto config = UResources::Load<TextAsset>("config");
        data->AddComponent<ConfigController>(config != nullptr ? config->Text() : "{}");
        profile = data->AddComponent<PublicDataController>();
        Node* canvas = _engine.CreateRoot("Canvas");
        canvas->AddComponent<Canvas>();
        Node* area = canvas->AddChild("GameArea");
        area->SetSize(Screen::DESIGN_SIZE);
        BuildAudioManager(nullptr);
        game = BuildRoundScreen(area);
        BuildRelivePopup(canvas, game);
        _runner.Step();
    }

    // Resumes the stored round, if it may be, until it takes moves or dies.
    void Resume() {
        profile->isFinishGame.SetValue(false);
        game->Clear();
        if (!game->Data.CanRecover()) {
            return;
        }
        game->Recover();
        _runner.RunUntil(
            [this] {
                GameState state = game->GetGameState();
                return state == GameState::Wait || state == GameState::Death;
            },
            MAX_FRAMES);
    }

    Game* game = nullptr;
    PublicDataController* profile = nullptr;

private:
    // Falls, clears and refills of a resumed board end well within this.
    static constexpr std::uint64_t MAX_FRAMES = 60 * 60;

    Engine _engine;
    HeadlessFrontEnd _frontEnd;
    HeadlessRunner _runner{_engine};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Round round;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        SaveData::FromJsonText(text);
    } catch (const SaveDataError&) {
        return 0;
    }
    SaveStore::Default().StoreRecord(Game::GameData::SAVE_KEY, text);
    round.Resume();
    return 0;
}
