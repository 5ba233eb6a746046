#include "engine/SceneFixture.h"
#include "engine/audio/AudioClip.h"

namespace tabby {
namespace {

using AudioClipTest = SceneFixture;

TEST_F(AudioClipTest, EveryClipTheGamePlaysIsSynthesisedAndFoundByPath) {
    for (const char* path :
         {"Audio/begin", "Audio/btndown", "Audio/closeDialog", "Audio/comboMerge",
          "Audio/flashMerge", "Audio/getGem", "Audio/getGift", "Audio/levelUpgrade", "Audio/merge",
          "Audio/moveBlock", "Audio/relive", "Audio/tool1", "Audio/tool2", "Audio/tool3",
          "Audio/upgrade", "Audio/gameOver", "Audio/death", "Audio/music"}) {
        auto clip = AudioClip::Load(path);
        ASSERT_TRUE(clip.has_value()) << path;
        EXPECT_GT(clip->asset->Bytes().size(), 1000u) << path;
        EXPECT_EQ(clip->asset->Bytes().substr(0, 4), "RIFF") << path;
    }
    EXPECT_FALSE(AudioClip::Load("Audio/noSuchSound").has_value());
}

}  // namespace
}  // namespace tabby
