/*
 * Builds the desktop's dialogs and tips as nodes under one root canvas. The dialogs share AddModal
 * for their dimmed background and panel, then add their own labels, buttons and keys. Weak handles
 * remember the root, the open advertisement and the quit question, so a node destroyed elsewhere
 * simply counts as gone. The quit question also stops the game's time and the advertisement, and
 * CloseQuitDialog is what sets both going again.
 */
#include "platform/DesktopOverlays.h"

#include <cstddef>
#include <utility>

#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Tweens.h"
#include "engine/text/Format.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "localization/LocalizedUtil.h"
#include "ui/views/DialogKeys.h"
#include "ui/widgets/NodeBuilders.h"
#include "ui/widgets/Palette.h"

namespace tabby {

namespace {

constexpr std::size_t LEADERBOARD_LINES = 10;

// The node must carry a Button: the component is used without a test.
void OnClick(Node* button, std::function<void()> action) {
    button->GetComponent<Button>()->OnClick().Add(std::move(action));
}

}  // namespace

Node* DesktopOverlays::Root() {
    // Made on first use, and made anew if the old root has been destroyed.
    if (Node* root = _root.Get()) {
        return root;
    }
    Engine& engine = Engine::Current();
    Node* root = engine.CreateRoot("PlatformOverlays");
    root->AddComponent<Canvas>()->SetSortingOrder(SORTING_ORDER);
    engine.DontDestroyOnLoad(root);
    _root = root;
    return root;
}

// Callers fetch the panel with Find("Panel"), so its name must stay in step with theirs.
Node* DesktopOverlays::AddModal(const char* name, float width, float height) {
    Node* modal = AddStretched(Root(), name);
    AddPicture(modal, "", Image::Type::Simple, Palette::SCRIM);
    Node* panel = AddCentred(modal, "Panel", {0, 0}, {width, height});
    AddPicture(panel, "Sprites/panel", Image::Type::Sliced, Palette::PANEL);
    return modal;
}

void DesktopOverlays::ShowAd(TestAdOverlay::Kind kind, std::function<void(bool)> onClosed) {
    // The new request's kind is dropped; only its callback joins the open advertisement. If A is
    // showing and B, then C are asked for, closing it calls A with the real result, then B and C
    // with false. Moving the old callback into the new one keeps that order however long the chain
    // grows.
    if (TestAdOverlay* open = _ad.Get()) {
        open->onClosed = [first = std::move(open->onClosed),
                          next = std::move(onClosed)](bool watched) {
            if (first) {
                first(watched);
            }
            if (next) {
                next(false);
            }
        };
        return;
    }
    Node* modal = AddModal("TestAd", 860, 820);
    Node* panel = modal->Find("Panel");
    bool video = kind == TestAdOverlay::Kind::RewardedVideo;
    AddLabel(AddCentred(panel, "Title", {0, 300}, {780, 100}),
             LocalizedUtil::T(video ? "desktop_test_video" : "desktop_test_ad"), 60, Palette::INK);
    AddDecor(AddCentred(panel, "Cat", {0, 130}, {220, 180}), "Sprites/cat_head");
    AddLabel(AddCentred(panel, "Body", {0, -40}, {760, 130}), LocalizedUtil::T("desktop_ad_body"),
             40, Palette::INK);
    Text* countdown =
        AddLabel(AddCentred(panel, "Countdown", {0, -160}, {760, 70}), "", 44, Palette::WARM_INK);
    Node* close = DialogButton(panel, "Close", {0, -300},
                               LocalizedUtil::T(video ? "desktop_skip" : "desktop_close"),
                               video ? ButtonColour::Olive : ButtonColour::Orange);
    auto* ad = modal->AddComponent<TestAdOverlay>();
    ad->kind = kind;
    ad->countdown = countdown;
    ad->closeButton = close;
    ad->onClosed = std::move(onClosed);
    OnClick(close, [ad] { ad->Close(); });
    // The back key closes the advertisement once its close button shows.
    Weak<Node> button(close);
    // The button is hidden at times, and back does nothing then. Going through Click gives the key
    // the same path as the pointer.
    modal->AddComponent<DialogKeys>()->onBack = [button] {
        if (Node* b = button.Get(); b != nullptr && b->ActiveSelf()) {
            b->GetComponent<Button>()->Click();
        }
    };
    // From now on ShowAd joins requests to this one, and HoldAds can find it.
    _ad = ad;
}

void DesktopOverlays::AskToQuit(const std::string& note, std::function<void()> quit) {
    // The second request's note and action are dropped with the dialog.
    if (_quitDialog) {
        CloseQuitDialog();
        return;
    }
    Node* modal = AddModal("QuitDialog", 820, 600);
    Node* panel = modal->Find("Panel");
    AddLabel(AddCentred(panel, "Title", {0, 190}, {740, 100}),
             LocalizedUtil::T("desktop_quit_title"), 60, Palette::INK);
    AddLabel(AddCentred(panel, "Body", {0, 50}, {740, 150}), note, 40, Palette::INK);
    Node* yes = DialogButton(panel, "Quit", {-170, -170}, LocalizedUtil::T("desktop_quit"));
    Node* no = DialogButton(panel, "Stay", {170, -170}, LocalizedUtil::T("desktop_play_on"),
                            ButtonColour::Olive);
    // The dialog is closed first so that time scale and advertisement are restored before the
    // action runs. `quit` must hold a function, as it is called without a test.
    auto leave = [this, quit = std::move(quit)] {
        CloseQuitDialog();
        quit();
    };
    auto stay = [this] { CloseQuitDialog(); };
    OnClick(yes, leave);
    OnClick(no, stay);
    auto* keys = modal->AddComponent<DialogKeys>();
    keys->onBack = stay;
    keys->onEnter = leave;
    // With this set, another AskToQuit closes the dialog and returns before the lines below. The
    // saved scale is therefore never the 0 this dialog sets itself: at scale 1 it saves 1, sets 0
    // and later puts 1 back.
    _quitDialog = modal;
    // The game stands still while it asks: a countdown under the question
    // (an offer to relive, an advertisement) waits for the answer.
    _timeScaleBeforeQuit = Time::TimeScale();
    Time::SetTimeScale(0);
    HoldAds(true);
}

void DesktopOverlays::CloseQuitDialog() {
    // Without an open question nothing is restored, so a stray call cannot put an old time scale
    // over the current one.
    if (Node* open = _quitDialog.Get()) {
        Destroy(open);
        // Cleared by hand so that the question counts as closed at once, whenever the node itself
        // goes.
        _quitDialog = nullptr;
        Time::SetTimeScale(_timeScaleBeforeQuit);
        HoldAds(false);
    }
}

void DesktopOverlays::HoldAds(bool hold) {
    if (TestAdOverlay* ad = _ad.Get()) {
        ad->SetEnabled(!hold);
    }
}

void DesktopOverlays::ShowLeaderboard(const std::vector<long long>& scores) {
    Node* modal = AddModal("Leaderboard", 820, 1000);
    Node* panel = modal->Find("Panel");
    AddLabel(AddCentred(panel, "Title", {0, 390}, {740, 100}),
             LocalizedUtil::T("desktop_best_scores"), 64, Palette::INK);
    std::string lines;
    // Scores are shown in the order given, ranks counted from 1; those after the tenth are left
    // out.
    for (std::size_t i = 0; i < scores.size() && i < LEADERBOARD_LINES; ++i) {
        lines += Format("{0}.   {1:N0}\n", i + 1, scores[i]);
    }
    // No scores at all: a message stands in for the empty list.
    if (lines.empty()) {
        lines = LocalizedUtil::T("desktop_no_scores");
    }
    Text* list = AddLabel(AddCentred(panel, "Scores", {0, 10}, {600, 620}), lines, 48, Palette::INK,
                          TextAnchor::UpperLeft);
    list->SetLineSpacing(1.2f);
    Node* close = DialogButton(panel, "Close", {0, -390}, LocalizedUtil::T("desktop_close"));
    Weak<Node> weak(modal);
    auto hide = [weak] { Destroy(weak.Get()); };
    OnClick(close, hide);
    modal->AddComponent<DialogKeys>()->onBack = hide;
}

void DesktopOverlays::ShowTip(const std::string& text) {
    Node* tip = AddCentred(Root(), "Tip", {0, -830}, {820, 110});
    // The tip lets the pointer through: the game goes on under it.
    AddDecor(tip, "Sprites/panel", Image::Type::Sliced, Palette::PANEL);
    AddLabel(AddCentred(tip, "Text", {0, 0}, {760, 90}), text, 40, Palette::INK);
    Weak<Node> weak(tip);
    // The timer removes only the tip it was made for; the weak handle covers a tip that went
    // earlier, for instance with its root.
    Tweens::DelayedCall(TIP_SECONDS, [weak] { Destroy(weak.Get()); });
}

}  // namespace tabby
