#include "ui/scenes/TutorialOverlay.h"

#include "core/Game.h"
#include "core/Grids.h"
#include "core/GridsConvertor.h"
#include "core/NextTip.h"
#include "core/QuadMask.h"
#include "core/Tutorial.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "localization/LocalizedUtil.h"
#include "ui/dialogs/TutorialDialog.h"
#include "ui/views/DialogKeys.h"
#include "ui/widgets/NodeBuilders.h"
#include "ui/widgets/Palette.h"

namespace tabby {

namespace {

// Within the board, whose edge a longer line would cross.
constexpr float TEXT_WIDTH = 860;
// The window of the move shows the three tutorial rows and a little more.
constexpr int MOVE_ROWS = 3;
// The cell the finger points at, the cat to drag, and the one it drags it to.
constexpr Coord FINGER_CELL{5, 1};
constexpr Coord FINGER_TARGET{3, 1};
// Where the fingertip lies on the finger's picture.
constexpr Vec2 FINGER_OFFSET{20, -70};
// The skip button's label: its room is narrower than a dialog button's.
constexpr int SKIP_FONT_SIZE = 34;

// White outlined text over the shade, wrapped within its box.
Node* AddText(Node* overlay, const char* name, Vec2 centre, Vec2 size, const char* key,
              int fontSize) {
    Node* node = AddCentred(overlay, name, centre, size);
    Text* text = AddLabel(node, LocalizedUtil::ToLocalized(key), fontSize, Color::White());
    text->SetOutline(Palette::OUTLINE, 4);
    text->SetWrap(true);
    return node;
}

}  // namespace

Tutorial* BuildTutorialOverlay(Node* area, Game& game, TutorialDialog& dialog) {
    Node* overlay = AddStretched(area, "Tutorial");
    // Clear, and catching taps only while the preview is explained.
    Image* catcher = AddPicture(overlay, "", Image::Type::Simple, Color{0, 0, 0, 0});
    auto* tutorial = overlay->AddComponent<Tutorial>();
    tutorial->inputCatcher = catcher;
    auto* mask = AddStretched(overlay, "Mask")->AddComponent<QuadMask>();
    mask->color = Palette::SCRIM;
    tutorial->mask = mask;

    // Where the board's rows and the preview lie on the overlay.
    Grids& grids = *game.grids;
    Node* board = grids.GetNode();
    auto onOverlay = [overlay](const Node& node, Vec2 local) {
        return overlay->InverseTransformPoint(node.TransformPoint(local));
    };
    float pitch = grids.cellSize + grids.space;
    float moveHeight = MOVE_ROWS * pitch + grids.space;
    Vec2 moveCentre = onOverlay(*board, grids.convertor->GetLocalPositionByCoord({0, 1}));
    Node* preview = game.nextTip->GetNode();
    Vec2 previewCentre = onOverlay(*preview, {0, 0});
    const Vec2 centres[] = {{0, moveCentre.y},
                            {0, moveCentre.y + moveHeight / 2},
                            {0, moveCentre.y - moveHeight / 2},
                            {0, moveCentre.y},
                            {0, previewCentre.y},
                            {0, previewCentre.y}};
    for (size_t i = 0; i < tutorial->poses.size(); ++i) {
        tutorial->poses[i] = AddCentred(overlay, "Pose" + std::to_string(i), centres[i], {0, 0});
    }
    tutorial->tipBar = preview;

    tutorial->logo = AddText(overlay, "Logo", {0, 560}, {TEXT_WIDTH, 140}, "tutorial", 88);
    tutorial->text1 = AddText(overlay, "Text1", {0, 390}, {TEXT_WIDTH, 180}, "tutorial_move", 56);
    tutorial->text2 = AddText(overlay, "Text2", {0, moveCentre.y + moveHeight / 2 + 90},
                              {TEXT_WIDTH, 150}, "tutorial_drag", 52);
    tutorial->dragText = tutorial->text2->GetComponentInChildren<Text>(true);
    tutorial->dragInstruction = LocalizedUtil::ToLocalized("tutorial_drag");
    tutorial->missRemark = LocalizedUtil::ToLocalized("tutorial_missed");
    tutorial->step3 = AddText(overlay, "Step3", {0, previewCentre.y + 230}, {TEXT_WIDTH, 240},
                              "tutorial_preview", 52);
    Vec2 cell = onOverlay(*board, grids.convertor->GetLocalPositionByCoord(FINGER_CELL));
    Vec2 target = onOverlay(*board, grids.convertor->GetLocalPositionByCoord(FINGER_TARGET));
    tutorial->fingerFrom = cell + FINGER_OFFSET;
    tutorial->fingerTo = target + FINGER_OFFSET;
    Node* finger = AddCentred(overlay, "Finger", tutorial->fingerFrom, {120, 150});
    AddDecor(finger, "Sprites/finger");
    tutorial->finger = finger;

    // A player who knows the game may leave the tutorial at once: with this
    // button or the back key.
    // Where the pause button stands, which the tutorial does not take, and no
    // wider than the room left of the best score; over the board it would hide
    // cats once the player plays on.
    Node* skip = DialogButton(overlay, "Skip", {-390, 885}, LocalizedUtil::ToLocalized("skip"),
                              ButtonColour::Olive, {280, 96});
    skip->Find("Label")->GetComponent<Text>()->SetFontSize(SKIP_FONT_SIZE);
    Weak<Tutorial> skipper(tutorial);
    auto skipNow = [skipper] {
        if (Tutorial* t = skipper.Get()) {
            t->Skip();
        }
    };
    skip->GetComponent<Button>()->OnClick().Add(skipNow);
    overlay->AddComponent<DialogKeys>()->onBack = skipNow;

    Weak<Tutorial> weak(tutorial);
    game.tutorialStep = [weak](TutorialStep step) {
        if (Tutorial* t = weak.Get()) {
            step == TutorialStep::Step1 ? t->Step1() : t->Step2();
        }
    };
    game.hideTutorialFinger = [weak] {
        if (Tutorial* t = weak.Get()) {
            t->MoveMade();
        }
    };
    game.tutorialMissed = [weak] {
        if (Tutorial* t = weak.Get()) {
            t->Missed();
        }
    };
    dialog.step3 = [weak] {
        if (Tutorial* t = weak.Get()) {
            t->Step3();
        }
    };
    return tutorial;
}

}  // namespace tabby
