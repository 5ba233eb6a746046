/*
 * Builds a sampler scene: a header with pictures and sparks, a panel of texts in several scripts,
 * a row of controls and a popup. Registering only hands over the builder; when it runs, it makes
 * the canvas, sizes the game area, then fills that area from top to bottom with nodes placed by
 * top-left coordinates. One audio source on the canvas is shared by the play button and the popup.
 * The play button reaches the popup only through the name "Demo", so the two names must match.
 */
#include "ui/scenes/DemoScene.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/draw/Texture.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleEmitter.h"
#include "engine/ui/Popup.h"
#include "engine/ui/PopupLayer.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "ui/widgets/NodeBuilders.h"
#include "ui/widgets/Palette.h"

namespace tabby {

namespace {

// A node placed by its top-left corner, measured from its parent's top-left.
Node* Place(Node* parent, const char* name, float left, float top, float width, float height) {
    // The parent's size is read here, once, so the parent must have its final size before anything
    // is placed in it. Positions run from centre to centre with y upwards, so half of both sizes
    // comes in and top is subtracted. In the 960 x 800 text panel, a line of 860 x 90 at left 50,
    // top 40 lands at x = 50 + 430 - 480 = 0 and y = 400 - 40 - 45 = 315.
    Node* node = parent->AddChild(name);
    Vec2 outer = parent->Size();
    node->SetSize({width, height});
    node->SetAnchoredPosition({left + width / 2 - outer.x / 2, outer.y / 2 - top - height / 2});
    return node;
}

// Makes a 64 x 64 RGBA picture in memory, eight squares of 8 pixels each way, so that RawImage has
// a texture that comes from no sprite.
std::shared_ptr<Texture> Checkerboard() {
    constexpr int SIZE = 64;
    std::vector<std::uint8_t> pixels;
    pixels.reserve(SIZE * SIZE * 4);
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            // Integer division gives the square's column and row, and an even sum is dark: pixel
            // (8, 0) gives 1 + 0, light, while (8, 8) gives 1 + 1, dark again.
            Color c = ((x / 8) + (y / 8)) % 2 == 0 ? Palette::CHECKER_DARK : Palette::CHECKER_LIGHT;
            for (float channel : {c.r, c.g, c.b, c.a}) {
                // Rounding keeps the nearest byte where a plain cast would cut down: 0.5 * 255 =
                // 127.5 becomes 128. Channels must lie in 0 to 1, or the cast to a byte wraps.
                pixels.push_back(static_cast<std::uint8_t>(std::lround(channel * 255)));
            }
        }
    }
    return Texture::FromPixels(SIZE, SIZE, std::move(pixels), Texture::Filter::Sharp);
}

void BuildTexts(Node* area) {
    Node* panel = Place(area, "Languages", 60, 470, 960, 800);
    AddPicture(panel, "Demo/panel", Image::Type::Sliced, Palette::PANEL);
    const std::vector<const char*> lines{
        "English: Slide the cats, clear the rows!",
        "中文：滑动猫咪，消除整行！",
        "日本語：ネコをスライドして列を消そう！",
        "한국어: 고양이를 밀어서 줄을 없애세요!",
        "ไทย: เลื่อนแมวเพื่อเคลียร์แถว!",
        "Русский: Сдвигай котиков!",
        "Tiếng Việt: Trượt mèo, xoá hàng!",
        "<size=60>x3</size> Combo! <color=#a8323a>+120</color>",
    };
    // Eight lines at a pitch of 90 from top 40 end at 760, which leaves 40 of the panel's 800
    // below them. A ninth would run past its lower edge.
    for (size_t i = 0; i < lines.size(); ++i) {
        Node* line = Place(panel, "Line", 50, 40 + 90 * static_cast<float>(i), 860, 90);
        AddLabel(line, lines[i], 42, Palette::INK, TextAnchor::MiddleLeft);
    }
}

// Builds the dialog under its own layer on the canvas, not in the game area, and leaves it
// inactive until it is shown by name.
void BuildPopup(Node* canvas, AudioSource* audio) {
    Node* layer = AddStretched(canvas, "Popups");
    layer->AddComponent<PopupLayer>();
    Node* dialog = layer->AddChild("DemoDialog");
    dialog->SetSize({820, 520});
    auto* popup = dialog->AddComponent<Popup>("Demo");
    AddPicture(dialog, "Demo/panel", Image::Type::Sliced, Palette::PANEL);
    Node* message = dialog->AddChild("Message");
    message->SetSize({720, 260});
    message->SetAnchoredPosition({0, 80});
    AddLabel(message, "A popup on the popup layer.\nClose it with the button.", 48, Palette::INK)
        ->SetWrap(true);
    Node* close = dialog->AddChild("Close");
    close->SetSize({320, 120});
    close->SetAnchoredPosition({0, -150});
    AddPicture(close, "Demo/button", Image::Type::Sliced);
    Node* closeLabel = AddStretched(close, "Label");
    AddLabel(closeLabel, "Close", 52, Color::White())->SetOutline(Palette::OUTLINE, 3);
    close->AddComponent<Button>()->OnClick().Add([popup] { popup->Hide(); });
    // The sound hangs on the start of hiding rather than on the close button, so another way of
    // hiding the popup would play it too.
    popup->OnHideStart().Add([audio] { audio->PlayOneShot("Audio/closeDialog"); });
    dialog->SetActive(false);
}

void BuildControls(Node* area, AudioSource* audio) {
    Node* track = Place(area, "LevelBar", 90, 1300, 900, 70);
    AddPicture(track, "Demo/panel", Image::Type::Sliced, Palette::TRACK);
    Node* fill = AddStretched(track, "Fill");
    // The fill is 16 smaller than the 900 x 70 track each way, 884 x 54, which leaves a rim of 8
    // on every side.
    fill->SetSizeDelta({-16, -16});
    auto* bar = fill->AddComponent<Image>();
    bar->SetColor(Palette::FILL_GREEN);
    bar->SetType(Image::Type::Filled);
    bar->SetFillAmount(0.65f);
    AddLabel(AddStretched(track, "Label"), "Level 7", 40, Palette::INK);

    Node* play = Place(area, "Play", 90, 1420, 420, 150);
    AddPicture(play, "Demo/button", Image::Type::Sliced);
    AddLabel(AddStretched(play, "Label"), "Play", 64, Palette::INK);
    play->AddComponent<Button>()->OnClick().Add([audio] {
        audio->PlayOneShot("Audio/btndown");
        // The popup is looked up by name at the click. BuildPopup runs after this function, so
        // there is no dialog to point to yet.
        Popup::Show("Demo");
    });

    Node* box = Place(area, "MusicToggle", 600, 1435, 120, 120);
    AddPicture(box, "Demo/panel", Image::Type::Sliced);
    Node* check = box->AddChild("Check");
    check->SetSize({96, 96});
    check->AddComponent<Image>()->SetSprite("Demo/star");
    auto* toggle = box->AddComponent<Toggle>();
    // The mark is handed over before the toggle is switched on, so that the first state already
    // has a mark to show.
    toggle->SetCheckMark(check);
    toggle->SetIsOn(true);
    AddLabel(Place(area, "MusicLabel", 740, 1435, 260, 120), "Music", 52, Palette::INK,
             TextAnchor::MiddleLeft);

    Node* raw = Place(area, "Checkerboard", 90, 1630, 220, 220);
    raw->AddComponent<RawImage>()->SetTexture(Checkerboard());

    Node* faded = Place(area, "Faded", 360, 1630, 630, 220);
    // The group sits on the node that holds both the panel picture and the label, so one alpha of
    // 0.5 fades the two together.
    faded->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    AddPicture(faded, "Demo/panel", Image::Type::Sliced, Palette::VIOLET);
    AddLabel(AddStretched(faded, "Label"), "Half faded group", 52, Color::White());
}

void BuildHeader(Node* area) {
    Node* title = Place(area, "Title", 40, 50, 1000, 150);
    AddPicture(title, "Demo/panel", Image::Type::Sliced, Palette::BOARD);
    AddLabel(title, "Tabby Rows", 120, Color::White())->SetOutline(Palette::OUTLINE, 6);

    Node* cat = Place(area, "Cat", 390, 220, 300, 270);
    cat->AddComponent<Image>()->SetSprite("Demo/cat");
    Node* grey = Place(area, "GreyCat", 800, 270, 200, 180);
    auto* greyImage = grey->AddComponent<Image>();
    greyImage->SetSprite("Demo/cat");
    // The same sprite as the coloured cat: grey is a setting of the image, not a second picture.
    greyImage->SetGrey(true);

    Node* star = Place(area, "Star", 110, 270, 160, 160);
    star->AddComponent<Image>()->SetSprite("Demo/star");
    star->SetLocalRotation(18);
    // Uneven on purpose of showing both axes: the 160 x 160 star is drawn 192 wide and 144 high,
    // turned by 18 degrees.
    star->SetLocalScale({1.2f, 0.9f});

    Node* sparkles = cat->AddChild("Sparkles");
    auto* emitter = sparkles->AddComponent<ParticleEmitter>();
    // Designated initialisers must keep the order in which the settings declare their fields. At
    // 30 sparks a second living 1.2 seconds at most, about 36 are alive at once at the most.
    emitter->SetSettings({.sprite = "Demo/spark",
                          .rate = 30,
                          .lifetimeMin = 0.6f,
                          .lifetimeMax = 1.2f,
                          .speedMin = 60,
                          .speedMax = 180,
                          .spawnRadius = 120,
                          .sizeStart = 44,
                          .sizeEnd = 8,
                          .colorStart = Palette::LIGHT_YELLOW,
                          .colorEnd = Palette::GOLD_CLEAR,
                          .spinMin = -90,
                          .spinMax = 90});
}

void BuildDemo() {
    Node* canvas = Engine::Current().CreateRoot("Canvas");
    canvas->AddComponent<Canvas>();
    auto* audio = canvas->AddComponent<AudioSource>();
    AddStretched(canvas, "Background")->AddComponent<Image>()->SetColor(Palette::BACKGROUND);
    Node* area = canvas->AddChild("GameArea");
    // The size must be set before the builders below run, since Place measures from it.
    area->SetSize(Screen::DESIGN_SIZE);
    BuildHeader(area);
    BuildTexts(area);
    BuildControls(area, audio);
    // Comes last so that the popup layer is the canvas's last child and draws over the background
    // and the game area.
    BuildPopup(canvas, audio);
}

}  // namespace

void RegisterDemoScene() {
    Scenes::Register("Demo", BuildDemo);
}

}  // namespace tabby
