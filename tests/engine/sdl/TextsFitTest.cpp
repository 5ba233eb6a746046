/*
 * Runs the game's scenes headless in one language per test instance and checks the texts they
 * draw. Check loads a scene, lets it settle, measures it, then does the same after each step it
 * was given. Overflow is measured on the text calls the front end's renderer recorded, rendered
 * again with real fonts; contrast comes from TextContrast, which draws the live scene itself. One
 * test works on node bounds instead, to see what the tip lies over. The run language is shared by
 * the whole process, so it is set before a scene loads and cleared when the fixture goes.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "client/Client.h"
#include "client/NativeModule.h"
#include "data/PlayStats.h"
#include "data/PublicDataController.h"
#include "engine/draw/NullRenderer.h"
#include "engine/loop/HeadlessFrontEnd.h"
#include "engine/loop/HeadlessRunner.h"
#include "engine/math/Rect.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Screen.h"
#include "engine/sdl/SdlFonts.h"
#include "engine/sdl/SdlSystem.h"
#include "engine/sdl/SdlText.h"
#include "engine/sdl/TextContrast.h"
#include "engine/time/TimeUtil.h"
#include "engine/ui/Button.h"
#include "engine/ui/Popup.h"
#include "engine/ui/Text.h"
#include "localization/LString.h"
#include "localization/LanguageEnum.h"
#include "localization/Localization.h"
#include "localization/LocalizedUtil.h"
#include "ui/dialogs/ConfirmDialog.h"
#include "ui/dialogs/LockDialog.h"
#include "ui/dialogs/ReliveDialog.h"
#include "ui/round/Combo.h"
#include "ui/round/FirstTips.h"
#include "ui/round/WidgetPause.h"
#include "ui/scenes/AccountDialogs.h"
#include "ui/scenes/DemoScene.h"
#include "ui/scenes/DialogShowcase.h"
#include "ui/scenes/RoundScene.h"
#include "ui/views/ModMenu.h"
#include "ui/widgets/CommonTip.h"

namespace tabby {
namespace {

// Every text the screens and dialogs show, laid out with the fonts of each
// language as a frame draws it, stays inside its box and reads against what is
// drawn behind it.
class TextsFitTest : public ::testing::TestWithParam<LanguageEnum> {
protected:
    TextsFitTest() : _sdl(SdlSystem::Open(SdlSystem::Use::Offscreen)) {
        // The same size as the surface of _contrast, so a scene's pixels and those read back from
        // it line up.
        Screen::SetSize(1080, 1920);
        RegisterRoundScene();
        RegisterDialogShowcase();
        RegisterAccountShowcase();
        RegisterDemoScene();
    }
    ~TextsFitTest() override {
        // Both calls are static and outlive the fixture: without them the language of this
        // instance would leak into the next test.
        ModMenu::SetRunLanguage(std::nullopt);
        Localization::Init(LanguageEnum::unkonwn);
    }

    // Gives the first match in the order of the roots, or null. The steps use the result
    // unchecked, so they may ask just for components the loaded scene holds.
    template <class T>
    static T* Find(Engine& engine) {
        for (Node* root : engine.Roots()) {
            if (T* found = root->GetComponentInChildren<T>(true)) {
                return found;
            }
        }
        return nullptr;
    }

    // Loads the scene in the language, lets it settle, then for each step runs
    // it, lets the screen settle and checks the drawn texts.
    void Check(LanguageEnum language, const std::string& scene,
               const std::vector<std::function<void(Engine&)>>& steps) {
        // Set before the engine and the scene exist, so that texts filled in while loading are
        // already in this language.
        ModMenu::SetRunLanguage(language);
        Engine engine;
        HeadlessFrontEnd frontEnd;
        engine.SetFrontEnd(&frontEnd);
        HeadlessRunner runner(engine);
        Scenes::Load(scene);
        runner.RunFor(1.0);
        CheckDrawn(frontEnd.GetRenderer(), language, scene);
        CheckContrast(language, scene);
        // The steps run on one engine and nothing is reset between them: what a step opened or
        // changed may still be there for the next, so their order matters.
        for (const auto& step : steps) {
            step(engine);
            runner.RunFor(0.3);
            CheckDrawn(frontEnd.GetRenderer(), language, scene);
            CheckContrast(language, scene);
        }
        // frontEnd is declared after engine and so destroyed before it; detaching it here keeps
        // the engine from holding a pointer to a dead object.
        engine.SetFrontEnd(nullptr);
    }

    // Renders each recorded text anew and compares where its ink lies with the box that Render
    // reports, both in pixels of the glyph surface.
    void CheckDrawn(const NullRenderer& renderer, LanguageEnum language, const std::string& scene) {
        for (const NullRenderer::Call& call : renderer.Calls()) {
            if (call.kind != NullRenderer::Call::Kind::Text) {
                continue;
            }
            SDL_Rect box{};
            SDL_Surface* surface = SdlText::Render(_fonts, call.text, box);
            if (surface == nullptr) {
                continue;
            }
            // Fonts keep room above and below for marks a text may not have (Thai's
            // is tall): what counts is where the glyphs and their outline are drawn.
            SDL_Rect ink = InkBounds(surface);
            // Outline width in whole pixels, rounded to nearest: 2 units at 1.3 pixels each make
            // 2.6, plus 0.5 is 3.1, cut to 3.
            int outline = static_cast<int>(call.text.outlineWidth * call.text.pixelsPerUnit + 0.5f);
            // How far the ink passes the box on its worst side, less the outline, which may stick
            // out. With a box from 10 to 110 and ink from 8 to 113, the left is over by 2 and the
            // right by 3; an outline of 3 brings that to 0, which passes.
            int over = std::max({box.x - ink.x, ink.x + ink.w - box.x - box.w, box.y - ink.y,
                                 ink.y + ink.h - box.y - box.h}) -
                       outline;
            EXPECT_LE(over, 0) << LanguageName(language) << " in " << scene << ": \""
                               << call.text.content << "\" overflows its " << box.w << " x "
                               << box.h << " box by " << over << " pixels";
            SDL_FreeSurface(surface);
        }
    }

    // With TABBY_CONTRAST_TABLE set, every reading is printed as a table row.
    void CheckContrast(LanguageEnum language, const std::string& scene) {
        // Static, so the environment is read on the first call and the answer kept for the rest of
        // the process.
        static const bool table = std::getenv("TABBY_CONTRAST_TABLE") != nullptr;
        // Read draws the current scene again on its own surface, so the engine must still be alive
        // here. Covered, faded and empty texts give no reading and are not judged.
        for (const TextContrast::Reading& reading : _contrast.Read()) {
            EXPECT_GE(reading.ratio, reading.required)
                << LanguageName(language) << " in " << scene << ": \"" << reading.content
                << "\" reads at " << reading.ratio << ":1 against what is behind it";
            EXPECT_EQ(reading.crossed, "")
                << LanguageName(language) << " in " << scene << ": \"" << reading.content
                << "\" reaches over the edge of a picture";
            if (table) {
                std::cout << "| " << LanguageName(language) << " | " << scene << " | "
                          << reading.content << " | " << reading.ratio << " | " << reading.required
                          << " | " << reading.lastLineShare << " |\n";
            }
        }
    }

    // The smallest rectangle holding every pixel drawn at a visible strength.
    static SDL_Rect InkBounds(SDL_Surface* surface) {
        // Out of 255, so pixels under about a fifth of full opacity do not count as ink; the faint
        // rim of smoothed glyphs would otherwise widen the bounds.
        constexpr std::uint32_t VISIBLE_ALPHA = 48;
        // Starts inside out, so the first visible pixel sets all four sides, and maxX still at -1
        // afterwards means there was none.
        int minX = surface->w, minY = surface->h, maxX = -1, maxY = -1;
        SDL_LockSurface(surface);
        for (int y = 0; y < surface->h; ++y) {
            // The pitch is in bytes and may be more than four times the width, so the row is found
            // through a byte pointer before it is read as 32-bit pixels.
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch);
            for (int x = 0; x < surface->w; ++x) {
                if ((row[x] >> 24) >= VISIBLE_ALPHA) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                }
            }
        }
        SDL_UnlockSurface(surface);
        // The maxima are the last inked pixels themselves, hence the 1 added: columns 3 to 7 are 5
        // wide.
        return maxX < 0 ? SDL_Rect{0, 0, 0, 0}
                        : SDL_Rect{minX, minY, maxX - minX + 1, maxY - minY + 1};
    }

private:
    // Members are built in this order and destroyed in reverse: SDL has to be open before the
    // fonts and the contrast surface are made, and to stay open until both are gone.
    std::unique_ptr<SdlSystem> _sdl;
    SdlFonts _fonts;
    TextContrast _contrast{1080, 1920};
};

// Collects one long list of steps and plays it on a single load of the round, so each banner,
// dialog or tip appears over whatever the earlier steps left on screen.
TEST_P(TextsFitTest, TheRoundItsBannersAndTips) {
    std::vector<std::function<void(Engine&)>> steps;
    for (int combo = 2; combo <= 8; ++combo) {
        // The lambda runs later, inside Check, when this loop is long over; that is why combo is
        // captured by value, here and in the loops below.
        steps.emplace_back([combo](Engine& e) { Find<Combo>(e)->Show(combo, combo); });
    }
    steps.emplace_back([](Engine& e) {
        Node* widget = Find<WidgetPause>(e)->GetNode();
        // The widget is switched on before its level is set, so the text with the level is among
        // those drawn and measured.
        widget->SetActive(true);
        widget->GetComponent<WidgetPause>()->SetLevel(12);
    });
    steps.emplace_back([](Engine&) { Popup::Show("Pause"); });
    // The questions before leaving a round, and the relive's price either way.
    for (const char* question : {"home_title", "restart_title"}) {
        steps.emplace_back([question](Engine& e) {
            // The score goes into the message as an argument, so the line is measured with five
            // digits in it.
            Find<ConfirmDialog>(e)->Ask(LocalizedUtil::T(question),
                                        LocalizedUtil::T("leave_round_score", 88888),
                                        LocalizedUtil::T("restart"), nullptr);
        });
    }
    steps.emplace_back([](Engine& e) {
        Find<ReliveDialog>(e)->SetReliveTimes(1);
        Popup::Show("Relive");
    });
    // Each first-time tip on its banner.
    for (const char* tip :
         {"first_tip_tools", "first_tip_danger", "first_tip_electric", "first_tip_gem"}) {
        steps.emplace_back([tip](Engine& e) {
            auto* tips = Find<FirstTips>(e);
            tips->text->SetContent(LocalizedUtil::T(tip));
            tips->banner->SetActive(true);
        });
    }
    steps.emplace_back([](Engine& e) {
        // The same dialog as above with another count, set before it is shown, so its other
        // wording gets measured too.
        Find<ReliveDialog>(e)->SetReliveTimes(0);
        Popup::Show("Relive");
    });
    for (const char* tip : {"need_more_gem", "video_not_ready", "cant_watch", "tools_not_ready",
                            "tutorial_not_ready", "page_not_ready", "feedback_offline"}) {
        steps.emplace_back([tip](Engine&) { CommonTip::Show(LocalizedUtil::T(tip)); });
    }
    for (const char* tip : {"free_gems_in", "tool_unlocks_at", "tools_after_tutorial"}) {
        // These texts take an argument, so they are filled in before the tip is shown and measured
        // as a player would see them.
        steps.emplace_back(
            [tip](Engine&) { CommonTip::Show(LocalizedUtil::T(tip, std::string("88:88"))); });
    }
    // The desktop's stand-ins for the phone's own screens.
    steps.emplace_back([](Engine&) { Client::Ins()->Native->ShowLeaderboard(""); });
    steps.emplace_back([](Engine&) { Client::Ins()->Native->Quit(); });
    steps.emplace_back(
        [](Engine&) { Client::Ins()->Native->Share("", "", "https://example.com"); });
    steps.emplace_back([](Engine&) { Client::Ins()->Native->ShowVideoAds("relive", {}, {}); });
    steps.emplace_back([](Engine&) { Client::Ins()->Native->ShowInterAds("level", {}, {}); });
    Check(GetParam(), "Game", steps);
}

// The tip answers taps on the round and on its dialogs: wherever it shows, it
// lies over no text and no button.
TEST_P(TextsFitTest, TheTipCoversNoTextAndNoButton) {
    // Takes the upright rectangle around the node's four world corners, as its low and high
    // corner; for a turned node that is larger than the node itself.
    auto bounds = [](const Node* node) {
        Rect around = Rect::Around(node->WorldCorners());
        return std::pair{around.Min(), around.Max()};
    };
    // What the tip is shown over: the bare round, the relive dialog and the pause dialog.
    const std::vector<std::function<void(Engine&)>> under = {
        [](Engine&) {},
        [](Engine& e) {
            Find<ReliveDialog>(e)->SetReliveTimes(1);
            Popup::Show("Relive");
        },
        [](Engine&) { Popup::Show("Pause"); },
    };
    ModMenu::SetRunLanguage(GetParam());
    for (const auto& show : under) {
        // A new engine for each case, so that a dialog opened in one is not still there in the
        // next.
        Engine engine;
        HeadlessFrontEnd frontEnd;
        engine.SetFrontEnd(&frontEnd);
        HeadlessRunner runner(engine);
        Scenes::Load("Game");
        runner.RunFor(1.0);
        show(engine);
        runner.RunFor(0.3);
        CommonTip::Show(LocalizedUtil::T("need_more_gem"));
        runner.RunFor(0.3);
        Node* tip = CommonTip::Ins()->GetNode();
        auto [tipLow, tipHigh] = bounds(tip);
        std::vector<const Node*> others;
        for (Node* root : engine.Roots()) {
            for (const Text* text : root->GetComponentsInChildren<Text>()) {
                others.push_back(text->GetNode());
            }
            for (const Button* button : root->GetComponentsInChildren<Button>()) {
                others.push_back(button->GetNode());
            }
        }
        for (const Node* other : others) {
            // The tip's own node and its children were collected with the rest, and they would of
            // course overlap it.
            if (other == tip || other->IsChildOf(tip)) {
                continue;
            }
            // The comparisons are strict, so rectangles that just touch do not overlap: a tip
            // ending at 200 and a button starting at 200 pass.
            auto [low, high] = bounds(other);
            bool overlap =
                low.x < tipHigh.x && tipLow.x < high.x && low.y < tipHigh.y && tipLow.y < high.y;
            EXPECT_FALSE(overlap) << "the tip lies over " << other->Name() << " of "
                                  << (other->Parent() ? other->Parent()->Name() : "");
        }
        engine.SetFrontEnd(nullptr);
    }
}

// Check builds an engine of its own, so the profile is written through a short-lived one first,
// whose block ends before the board is loaded.
TEST_P(TextsFitTest, TheHomeBoard) {
    {
        // A player past the tutorial starts on the home board.
        Engine engine;
        auto* profile = engine.CreateRoot("Profile")->AddComponent<PublicDataController>();
        profile->isFinishTutorial.SetValue(true);
        // With the daily board's record of two days in a row.
        std::int64_t now = TimeUtil::Timestamp();
        // 86400 seconds are one day, so the two rounds carry neighbouring dates; the earlier is
        // recorded first, as it would be in play.
        profile->RecordRound({.score = 1, .dailyDate = PlayStats::LocalDate(now - 86400)});
        profile->RecordRound({.score = 1234567, .dailyDate = PlayStats::LocalDate(now)});
    }
    // With no steps, the board is checked once, after its first second.
    Check(GetParam(), "Menu", {});
}

TEST_P(TextsFitTest, TheFirstRoundAndTheWidgetDemo) {
    Check(GetParam(), "Tutorial", {});
    Check(GetParam(), "Demo", {});
}

// Loads each dialog as a scene of its own, in a new engine, so none is measured on top of another.
TEST_P(TextsFitTest, TheSmallDialogs) {
    std::vector<std::function<void(Engine&)>> lockSteps;
    for (ToolType tool : {ToolType::Tool1, ToolType::Tool2, ToolType::Tool3}) {
        // Changes the dialog already on screen, so the three tools are measured one after another
        // on a single load.
        lockSteps.emplace_back([tool](Engine& e) { Find<LockDialog>(e)->Set(tool); });
    }
    {
        const LanguageEnum language = GetParam();
        Check(language, "Popup/Setting", {});
        Check(language, "Popup/Comment", {});
        Check(language, "Popup/Tutorial", {});
        Check(language, "Popup/Lock", lockSteps);
        Check(language, "Popup/Pause", {});
        Check(language, "Popup/Stats", {});
        for (const char* economy : {"Popup/Relive", "Popup/ReliveForGems", "Popup/Reward",
                                    "Popup/GemStore", "Screen/End"}) {
            Check(language, economy, {});
        }
        Check(language, "UI/KeloAdDialog", {});
        for (const char* account : {"Account/Login", "Account/Register", "Account/FindPassword",
                                    "Account/BindCard", "Account/About", "Account/QRCode"}) {
            Check(language, account, {});
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, TextsFitTest, ::testing::ValuesIn(KNOWN_LANGUAGES),
                         [](const ::testing::TestParamInfo<LanguageEnum>& param) {
                             // GoogleTest puts this name into the test's own, so it must be unique
                             // among the languages and hold just letters, digits and underscores.
                             return std::string(LanguageName(param.param));
                         });

}  // namespace
}  // namespace tabby
