#include "ui/scenes/TutorialOverlay.h"

#include "core/Game.h"
#include "core/Grids.h"
#include "core/GridsConvertor.h"
#include "core/NextTip.h"
#include "core/QuadMask.h"
#include "core/Tutorial.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "localization/LocalizedUtil.h"
#include "ui/dialogs/TutorialDialog.h"
#include "ui/widgets/NodeBuilders.h"
#include "ui/widgets/Palette.h"

namespace tabby {

namespace {

// Within the board, whose edge a longer line would cross.
constexpr float TEXT_WIDTH = 860;
// The window of the move shows the three tutorial rows and a little more.
constexpr int MOVE_ROWS = 3;
// The cell the finger points at: the cat to drag.
constexpr Coord FINGER_CELL{5, 1};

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
    tutorial->step3 = AddText(overlay, "Step3", {0, previewCentre.y + 230}, {TEXT_WIDTH, 240},
                              "tutorial_preview", 52);
    Vec2 cell = onOverlay(*board, grids.convertor->GetLocalPositionByCoord(FINGER_CELL));
    Node* finger = AddCentred(overlay, "Finger", {cell.x + 20, cell.y - 70}, {120, 150});
    AddDecor(finger, "Sprites/finger");
    tutorial->finger = finger;

    Weak<Tutorial> weak(tutorial);
    game.tutorialStep = [weak](TutorialStep step) {
        if (Tutorial* t = weak.Get()) {
            step == TutorialStep::Step1 ? t->Step1() : t->Step2();
        }
    };
    game.hideTutorialFinger = [weak] {
        if (Tutorial* t = weak.Get()) {
            t->HideFinger();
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
