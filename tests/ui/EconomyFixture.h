#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "client/Client.h"
#include "client/OrbitCenter.h"
#include "data/ConfigController.h"
#include "data/PublicDataController.h"
#include "engine/SceneFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudio.h"
#include "engine/base/Paths.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Text.h"
#include "json/JObject.h"
#include "localization/EnglishTexts.h"
#include "localization/LocalizedUtil.h"
#include "platform/DesktopPlatformSide.h"
#include "platform/PlatformSide.h"
#include "platform/TestAdOverlay.h"
#include "ui/audio/AudioManager.h"
#include "ui/audio/AudioPlayer.h"
#include "ui/scenes/AudioParts.h"
#include "ui/scenes/SmallDialogs.h"
#include "ui/views/ModTip.h"
#include "ui/widgets/CommonTip.h"
#include "ui/widgets/NodeBuilders.h"

namespace tabby::test {

// Experience levels 1 to 5 begin at 0, 10, 30, 60 and 100 points; the
// tools cost and give different amounts so that a mix-up shows.
inline const char* const ECONOMY_CONFIG = R"({
  "game_level": {"Values": [[1, 100], [2, 300], [3, 600]]},
  "out_level": {"Values": [[1, 10, "gem", 5], [2, 30, "tool2", 1], [3, 60, "tool3", 1],
                           [4, 100, "gem", 30], [5, 150, "tool1", 2]]},
  "gem_store": {"Values": [["tool1", 40, 1, 1], ["tool2", 60, 3, 2], ["tool3", 50, 1, 4]]},
  "block_type": {"Values": [[1, 0, 1]]},
  "block_attribute": {"Values": [[1, 1, 0]]},
  "row_length": {"Values": [[1, 1, 0, 0, 0, 0, 0, 0, 0]]},
  "block_length": {"Values": [[1, 1, 0, 0, 0]]}
})";

// The gem screens' surroundings: the tuning tables, a profile, the English
// texts, the tip layer and silent sound. StartClient adds the client on the
// desktop platform side, whose test videos and statistics file the tests use.
class EconomyFixture : public SceneFixture {
protected:
    EconomyFixture() {
        _previousAudio = AudioDevice::Install(std::make_unique<SilentAudio>());
        Node* data = engine.CreateRoot("Data");
        config = data->AddComponent<ConfigController>(ECONOMY_CONFIG);
        profile = data->AddComponent<PublicDataController>();
        LoadEnglishTexts();
        RegisterDialogTemplates();
        canvas->AddChild("ModTip")->AddComponent<ModTip>();
        audio = BuildAudioManager(nullptr);
        runner.Step();
    }
    ~EconomyFixture() override {
        if (Client* client = Client::Ins()) {
            client->Destroy();
            runner.Step();
            OrbitCenter::ForgetState();
        }
        if (_previousSide) {
            PlatformSide::Install(std::move(*_previousSide));
        }
        UnloadTexts();
        AudioDevice::Install(std::move(_previousAudio));
    }

    void StartClient() {
        _previousSide =
            PlatformSide::Install(std::make_unique<DesktopPlatformSide>(Paths::DataDir()));
        Client::Create()->Init(nullptr);
        runner.Step();
        ASSERT_TRUE(Client::IsInited());
    }

    // The test video on the screen, or nullptr.
    TestAdOverlay* Video() {
        for (Node* root : engine.Roots()) {
            if (auto* ad = root->GetComponentInChildren<TestAdOverlay>()) {
                return ad;
            }
        }
        return nullptr;
    }
    // Lets the video run to its end; its answer arrives in the last frame run.
    void WatchVideo() {
        ASSERT_NE(Video(), nullptr);
        ASSERT_TRUE(runner.RunUntil([this] { return Video() == nullptr; }, 600));
        runner.Step();
    }
    // Closes the video before its end, and lets the answer arrive.
    void SkipVideo() {
        ASSERT_NE(Video(), nullptr);
        runner.RunFor(1);
        Video()->Close();
        runner.Run(3);
        ASSERT_EQ(Video(), nullptr);
    }
    bool MusicMuted() const { return audio->MusicPlayer->Source()->Mute(); }

    static std::string L(const char* key) { return LocalizedUtil::ToLocalized(key); }
    static std::string Tip() {
        return CommonTip::Ins() != nullptr ? CommonTip::Ins()->Content->Content() : std::string();
    }

    // The statistic events so far, each as {"event":..., "params":...}.
    static std::vector<std::string> Events() {
        std::vector<std::string> events;
        std::ifstream in(Paths::DataDir() / DesktopPlatformSide::STATISTICS_FILE);
        for (std::string line; std::getline(in, line);) {
            std::shared_ptr<JObject> event = JObject::Parse(line);
            event->Remove("time");
            events.push_back(event->ToString());
        }
        return events;
    }
    static std::string Event(const std::string& id, const std::string& params) {
        return JObject::Parse(R"({"event":")" + id + R"(","params":)" + params + "}")->ToString();
    }

    ConfigController* config = nullptr;
    PublicDataController* profile = nullptr;
    AudioManager* audio = nullptr;

private:
    std::unique_ptr<AudioDevice> _previousAudio;
    std::optional<std::unique_ptr<PlatformSide>> _previousSide;
};

}  // namespace tabby::test
