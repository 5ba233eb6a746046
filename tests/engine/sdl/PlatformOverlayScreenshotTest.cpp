/*
 * Shows the desktop platform's overlays one after another over a loaded round and checks that
 * their texts fit. Each case makes its platform call, runs for its own time, saves a picture and
 * measures the texts under the overlay root. The cases share one scene and one platform side, so
 * each clears its overlays before the next begins.
 */
#include <filesystem>
#include <functional>
#include <string>

#include "SdlFixture.h"
#include "TextFits.h"
#include "engine/base/Paths.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"
#include "engine/sdl/SdlFonts.h"
#include "engine/sdl/SdlText.h"
#include "engine/ui/Text.h"
#include "platform/DesktopPlatformSide.h"
#include "ui/scenes/RoundScene.h"

namespace tabby {
namespace {

// The desktop's overlays over a round, drawn as a player sees them.
class PlatformOverlayScreenshotTest : public SdlFixture {
protected:
    PlatformOverlayScreenshotTest() : SdlFixture(1080, 1920) {
        RegisterRoundScene();
        Scenes::Load("Game");
        runner.Run(5);
    }

    // Finds the overlays' root by name among the scene roots; null when there is none.
    Node* Overlays() const {
        for (Node* root : engine.Roots()) {
            if (root->Name() == "PlatformOverlays") {
                return root;
            }
        }
        return nullptr;
    }

    // As a member it is built before the constructor's body loads the scene.
    DesktopPlatformSide side{Paths::DataDir()};
};

TEST_F(PlatformOverlayScreenshotTest, EveryOverlayKeepsItsTextsInsideTheirBoxes) {
    struct Case {
        const char* name;
        std::function<void(DesktopPlatformSide&)> show;
        // How long the overlay runs before its picture is taken: at 0.1 s a frame, 2.5 is about 25
        // frames.
        double seconds;
    };
    const Case cases[] = {
        {"video", [](auto& s) { s.Call("showVideoAds", {std::string("v"), -1, -1}); }, 1.2},
        {"interstitial", [](auto& s) { s.Call("showInterAds", {std::string("i"), -1, -1}); }, 2.5},
        {"quit", [](auto& s) { s.Call("quit", {}); }, 0.1},
        {"leaderboard",
         [](auto& s) {
             for (const char* score : {"18176", "9050", "1200"}) {
                 s.Call("reportLeaderboard", {std::string("BestScore"), std::string(score)});
             }
             s.Call("showLeaderboard", {std::string()});
         },
         0.1},
        {"share-tip",
         [](auto& s) { s.Call("share", {std::string("Play!"), std::string(), std::string()}); },
         0.3},
    };
    SdlFonts fonts;
    // Long frames: drawing in software is slow, and the overlays count unscaled time.
    HeadlessRunner slow(engine, 0.1f);
    for (const Case& c : cases) {
        c.show(side);
        slow.RunFor(c.seconds);
        offscreen->SavePng(std::filesystem::path(TABBY_BINARY_DIR) /
                           ("platform-" + std::string(c.name) + ".png"));
        Node* overlays = Overlays();
        ASSERT_NE(overlays, nullptr) << c.name;
        for (Text* text : overlays->GetComponentsInChildren<Text>()) {
            ExpectFits(fonts, *text, text->Content(), c.name);
        }
        // Counts down because the index is unsigned, and because removing the last child leaves
        // the places of the others unchanged. With three children it destroys 2, 1 and 0.
        for (size_t i = overlays->ChildCount(); i > 0; --i) {
            Destroy(overlays->Child(i - 1));
        }
        // Runs a frame after the destruction, before the next case shows its overlay.
        runner.Step();
    }
}

}  // namespace
}  // namespace tabby
