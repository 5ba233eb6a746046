/*
 * Drives pointer events, activations and popup hides in a test scene, then compares the names of
 * the clips that the silent audio backend recorded. Heard() copies those names in the order of
 * playing. Nothing clears the history inside a test, so each expected list or count covers
 * everything since the test began.
 */
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Popup.h"
#include "engine/ui/PopupLayer.h"
#include "ui/AudioFixture.h"
#include "ui/audio/AudioPlayer.h"
#include "ui/audio/AutoAudioBtn.h"
#include "ui/audio/OnUIPopUpClosePlayAudio.h"
#include "ui/audio/PlaySfxOnEnable.h"

namespace tabby::test {
namespace {

// The components that play a sound on a click, on being shown and when their
// popup starts to close.
class SfxTriggersTest : public AudioFixture {
protected:
    std::vector<std::string> Heard() const {
        std::vector<std::string> clips;
        for (const SilentAudio::Played& played : silent().History()) {
            clips.push_back(played.clip);
        }
        return clips;
    }
};

TEST_F(SfxTriggersTest, AButtonSoundsOnAClickBesideItsOwnAction) {
    Node* node = Box(canvas, "Play", {}, {300, 120});
    int clicks = 0;
    node->AddComponent<Button>()->OnClick().Add([&] { ++clicks; });
    node->AddComponent<AutoAudioBtn>();
    Node* other = Box(canvas, "Share", {0, 400}, {300, 120});
    // This node has no Button, so its clip shows that the sound does not depend on one. The first
    // node keeps its default path, which is expected below as "Audio/btndown".
    other->AddComponent<AutoAudioBtn>()->AudioClipPath = "Audio/getGift";

    EventSystem::PointerDown(At({}));
    EXPECT_TRUE(Heard().empty());  // a press alone is no click
    EventSystem::PointerUp(At({}));
    EventSystem::PointerDown(At({}));
    // Three presses are made but only two end on the node they began on, so two clips are
    // expected, and one click for Play.
    EventSystem::PointerUp(At({0, 700}));  // released away from it
    EventSystem::PointerDown(At({0, 400}));
    EventSystem::PointerUp(At({0, 400}));
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Audio/btndown", "Audio/getGift"}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(SfxTriggersTest, AnObjectSoundsEachTimeItIsShownAtTheEffectsVolume) {
    Node* banner = canvas->AddChild("Banner");
    // Hidden while the component is added, so that the clip is set before the first showing.
    banner->SetActive(false);
    banner->AddComponent<PlaySfxOnEnable>()->clip = "Audio/getGem";
    banner->SetActive(true);
    banner->SetActive(false);
    banner->SetActive(true);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Audio/getGem", "Audio/getGem"}));

    // At volume 0 the third showing adds nothing to the history, so the count stays at 2.
    audio->SfxPlayer->SetVol(0);
    banner->SetActive(false);
    banner->SetActive(true);
    EXPECT_EQ(Heard().size(), 2u);
}

TEST_F(SfxTriggersTest, APopupSoundsEachTimeItBeginsToHideUntilTheSoundIsRemoved) {
    Node* layer = canvas->AddChild("Popups");
    layer->Stretch();
    layer->AddComponent<PopupLayer>();
    Node* node = Box(layer, "Pause", {}, {600, 400});
    auto* popup = node->AddComponent<Popup>("Pause");
    node->SetActive(false);
    Node* content = Box(node, "Content", {}, {500, 300});
    auto* sound = content->AddComponent<OnUIPopUpClosePlayAudio>();
    // Stops right after Hide(), before a frame of the hide has run. The sound must therefore come
    // from the call itself, and the caller has to run the rest of the hide before showing again.
    auto showAndHide = [&] {
        popup->Show();
        runner.RunFor(Popup::ANIMATION_SECONDS + 0.05);
        popup->Hide();
    };

    showAndHide();
    EXPECT_EQ(Heard(), std::vector<std::string>{OnUIPopUpClosePlayAudio::CLOSE_SOUND});
    runner.RunFor(Popup::ANIMATION_SECONDS + 0.05);
    EXPECT_EQ(Heard().size(), 1u);  // the end of the hide is silent
    showAndHide();
    EXPECT_EQ(Heard().size(), 2u);

    runner.RunFor(Popup::ANIMATION_SECONDS + 0.05);
    // Only the sound component goes. The popup still shows and hides, and the count stays at 2.
    Destroy(sound);
    showAndHide();
    EXPECT_EQ(Heard().size(), 2u);
}

}  // namespace
}  // namespace tabby::test
