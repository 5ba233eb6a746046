/*
 * Builds the node trees of the account dialog and the QR code dialog and registers them as view
 * templates. The account view holds one KLPassUI and a frame with five panels laid over each
 * other; each panel builder stores its panel and the parts the dialog needs in that component's
 * public members. Buttons call back into the dialog through weak references, and links between
 * panels go through ShowPanel. The showcase scenes register the same templates before they open a
 * dialog, so they show the views the game uses.
 */
#include "ui/scenes/AccountDialogs.h"

#include <string>

#include "data/Need.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "localization/LocalizedUtil.h"
#include "ui/dialogs/KLPassUI.h"
#include "ui/dialogs/QRCodeDialog.h"
#include "ui/scenes/DialogShowcase.h"
#include "ui/views/MenuBackBtn.h"
#include "ui/views/ModMenu.h"
#include "ui/views/TweenOnUIShow.h"
#include "ui/widgets/NodeBuilders.h"
#include "ui/widgets/Palette.h"

namespace tabby {

namespace {

// Positions inside the frame are measured from its centre with y upwards, so a panel's content has
// 460 to either side and 650 above and below.
constexpr Vec2 PANEL_SIZE{920, 1300};
constexpr Vec2 QR_PANEL_SIZE{800, 1000};
constexpr Color SHADE = Color::Hex(0x000000, 0.6f);

enum class Shade { None, Dark };
constexpr Vec2 FIELD_SIZE{760, 116};
constexpr Vec2 WIDE_BUTTON{560, 120};
// Two of these fit side by side at x = -200 and 200: they span -390 to -10 and 10 to 390, with a
// gap of 20 between them.
constexpr Vec2 SMALL_BUTTON{380, 104};
// A link alone on its row takes the room of the wide buttons.
constexpr Vec2 LONE_LINK{560, 104};
constexpr float TITLE_Y = 560;
constexpr int LINK_FONT = 34;
// Identity card numbers have at most 18 characters; names at most 20.
constexpr int CARD_ID_LIMIT = 18;
constexpr int CARD_NAME_LIMIT = 20;
// Applied to the register panel's user name and both of its passwords; the login panel's fields
// pass 0 instead.
constexpr int ACCOUNT_LIMIT = 16;

// The lookup happens while a view is being built: labels receive the finished text, not the key.
std::string L(const char* key) {
    return LocalizedUtil::ToLocalized(key);
}

Text* AddInk(Node* parent, const char* name, Vec2 centre, Vec2 size, const std::string& content,
             int fontSize) {
    return AddLabel(AddCentred(parent, name, centre, size), content, fontSize, Palette::INK);
}

// The listener holds the dialog weakly, so a click after the dialog is gone does nothing. The node
// must already carry a Button, which is used without a check.
void OnClick(Node* button, KLPassUI* dialog, void (KLPassUI::*action)()) {
    Weak<KLPassUI> weak(dialog);
    button->GetComponent<Button>()->OnClick().Add([weak, action] {
        if (KLPassUI* d = weak.Get()) {
            (d->*action)();
        }
    });
}

// A pointer to a const method has a type of its own and does not convert to the non-const one, so
// the dialog's const actions need this overload.
void OnClick(Node* button, KLPassUI* dialog, void (KLPassUI::*action)() const) {
    Weak<KLPassUI> weak(dialog);
    button->GetComponent<Button>()->OnClick().Add([weak, action] {
        if (const KLPassUI* d = weak.Get()) {
            (d->*action)();
        }
    });
}

// The target is kept as a type and looked up by the dialog at the click, so the login panel can
// link to the register panel before that one is built.
void SwitchOnClick(Node* button, KLPassUI* dialog, KLPassUIType type) {
    Weak<KLPassUI> weak(dialog);
    button->GetComponent<Button>()->OnClick().Add([weak, type] {
        if (KLPassUI* d = weak.Get()) {
            d->ShowPanel(type);
        }
    });
}

// A panel of the dialog, with its title; the dialog shows one at a time.
Node* AddPanel(Node* frame, const char* name, const char* titleKey) {
    // Stretched over the whole frame, so the panels lie on top of each other and share the frame's
    // coordinates.
    Node* panel = AddStretched(frame, name);
    AddInk(panel, "Title", {0, TITLE_Y}, {640, 110}, L(titleKey), 56);
    return panel;
}

InputField* AddField(Node* panel, const char* name, float y, const char* placeholderKey, int limit,
                     InputField::ContentType type = InputField::ContentType::Standard) {
    Node* box = AddCentred(panel, name, {0, y}, FIELD_SIZE);
    AddPicture(box, "Sprites/field", Image::Type::Sliced);
    auto* field = box->AddComponent<InputField>();
    field->contentType = type;
    field->characterLimit = limit;
    Node* inside = AddStretched(box, "Text");
    // On a stretched node a negative size delta is an inset: of the 760 by 116 box, 704 by 104
    // remain for the text. Placeholder and value both stretch over this area, so they start at the
    // same left edge despite their different font sizes.
    inside->SetSizeDelta({-56, -12});
    field->placeholder = AddLabel(AddStretched(inside, "Placeholder"), L(placeholderKey), 36,
                                  Palette::PLACEHOLDER_INK, TextAnchor::MiddleLeft);
    field->textComponent =
        AddLabel(AddStretched(inside, "Value"), "", 46, Palette::INK, TextAnchor::MiddleLeft);
    // A long entry stays on one line instead of breaking inside the low box.
    field->textComponent->SetWrap(false);
    return field;
}

Node* AddLink(Node* panel, const char* name, Vec2 centre, const char* key,
              Vec2 size = SMALL_BUTTON) {
    Node* button = DialogButton(panel, name, centre, L(key), ButtonColour::Olive, size);
    // Relies on DialogButton naming its text child "Label"; the result of the search is used
    // without a check.
    button->Find("Label")->GetComponent<Text>()->SetFontSize(LINK_FONT);
    return button;
}

// The check box of the terms, its label, and the terms and privacy links.
Toggle* AddAgreement(Node* panel, KLPassUI* dialog, float y) {
    // The links below are placed relative to the row, 130 under its centre, so a caller has to
    // keep that room free as well. Within the row, the box spans -380 to -308 and the label -280
    // to 380, flush with the row's two ends.
    Node* row = AddCentred(panel, "Agreement", {0, y}, {760, 110});
    Node* box = AddCentred(row, "Check", {-344, 0}, {72, 72});
    AddPicture(box, "Sprites/check_box");
    auto* toggle = box->AddComponent<Toggle>();
    Node* mark = AddCentred(box, "Mark", {0, 0}, {72, 72});
    // The mark is decor, which takes no taps itself and leaves them to the box beneath.
    AddDecor(mark, "Sprites/check_mark");
    toggle->SetCheckMark(mark);
    AddLabel(AddCentred(row, "Label", {50, 0}, {660, 110}), L("KLPass_Register_UserAgreement"), 30,
             Palette::INK, TextAnchor::MiddleLeft);
    OnClick(AddLink(panel, "Terms", {-200, y - 130}, "KLPass_About_TermsButton_Text"), dialog,
            &KLPassUI::DoTerms);
    OnClick(AddLink(panel, "Privacy", {200, y - 130}, "KLPass_About_PrivacyButton_Text"), dialog,
            &KLPassUI::DoPrivacy);
    return toggle;
}

void BuildLoginPanel(Node* frame, KLPassUI* dialog) {
    Node* panel = AddPanel(frame, "Login", "KLPass_Login_Title");
    dialog->goLogin = panel;
    Text* health = AddInk(panel, "Health", {0, 455}, {820, 110}, L("KLPass_Login_CN_Tip"), 30);
    dialog->goCNs.push_back(health->GetNode());
    // Takes the same place as the health tip above. The two go into separate lists of the dialog,
    // which lets it show one set without the other.
    Text* note = AddInk(panel, "Note", {0, 455}, {820, 110}, L("KLPass_Login_EN_Tip"), 30);
    dialog->goENs.push_back(note->GetNode());
    dialog->inpLoginUserName =
        AddField(panel, "UserName", 330, "KLPass_Login_UserName_UserNameInit", 0);
    dialog->inpLoginPassword =
        AddField(panel, "Password", 180, "KLPass_Login_Password_PasswordInit", 0,
                 InputField::ContentType::Password);
    dialog->togLoginCheck = AddAgreement(panel, dialog, 50);
    OnClick(DialogButton(panel, "LoginButton", {0, -200}, L("KLPass_Login_LoginButton_Text"),
                         ButtonColour::Orange, WIDE_BUTTON),
            dialog, &KLPassUI::DoLogin);
    OnClick(AddLink(panel, "QuickLogin", {-200, -340}, "KLPass_Login_QuickLoginButton_Text"),
            dialog, &KLPassUI::DoQuickLogin);
    SwitchOnClick(AddLink(panel, "ToRegister", {200, -340}, "KLPass_Login_RegisterButton_Text"),
                  dialog, KLPassUIType::Register);
    // The node is stored as well as wired, so the dialog can reach the whole button later; the
    // panel's other links need nothing but their handlers.
    dialog->goFindPasswordButton =
        AddLink(panel, "FindPassword", {0, -450}, "KLPass_Login_FindPasswordButton", LONE_LINK);
    OnClick(dialog->goFindPasswordButton, dialog, &KLPassUI::DoFindPassword);
}

void BuildRegisterPanel(Node* frame, KLPassUI* dialog) {
    Node* panel = AddPanel(frame, "Register", "KLPass_Register_Title");
    dialog->goRegister = panel;
    dialog->inpRegisterUserName =
        AddField(panel, "UserName", 420, "KLPass_Register_UserName_UserNameInit", ACCOUNT_LIMIT);
    dialog->inpRegisterPassword =
        AddField(panel, "Password", 280, "KLPass_Register_Password_PasswordInit", ACCOUNT_LIMIT,
                 InputField::ContentType::Password);
    // The repeated password has the same limit and content type as the first, so anything that can
    // be typed in one can be typed in the other.
    dialog->inpRegisterCheck = AddField(panel, "Check", 140, "KLPass_Register_Check_PasswordInit",
                                        ACCOUNT_LIMIT, InputField::ContentType::Password);
    dialog->togRegiserCheck = AddAgreement(panel, dialog, 20);
    // The agreement's links are centred at 20 - 130 = -110 and reach down to -162; this tip takes
    // the band from -170 to -260, above the register button's top edge at -270.
    dialog->goArgeementTip =
        AddInk(panel, "AgreementTip", {0, -215}, {820, 90}, L("KLPass_Register_AgreementTip"), 32)
            ->GetNode();
    OnClick(
        DialogButton(panel, "RegisterButton", {0, -330}, L("KLPass_Register_RegisterButton_Text"),
                     ButtonColour::Orange, WIDE_BUTTON),
        dialog, &KLPassUI::DoRegister);
    SwitchOnClick(AddLink(panel, "ToLogin", {0, -460}, "KLPass_BackButton_Text", LONE_LINK), dialog,
                  KLPassUIType::Login);
}

void BuildFindPasswordPanel(Node* frame, KLPassUI* dialog) {
    Node* panel = AddPanel(frame, "FindPassword", "KLPass_FindPassword_Title");
    dialog->goFindPassword = panel;
    Node* code = AddCentred(panel, "QRCode", {0, 180}, {520, 520});
    AddPicture(code, "Sprites/field", Image::Type::Sliced);
    // Only the image component is made here, without a picture; the dialog reaches it through this
    // member. The field behind shows as a border of 30 on each side, (520 - 460) / 2.
    dialog->imgQRCode = AddCentred(code, "Code", {0, 0}, {460, 460})->AddComponent<RawImage>();
    AddInk(panel, "Text", {0, -190}, {800, 130}, L("KLPass_FindPassword_Tip"), 40);
    SwitchOnClick(AddLink(panel, "ToLogin", {0, -380}, "KLPass_BackButton_Text", LONE_LINK), dialog,
                  KLPassUIType::Login);
}

// Unlike the register, find-password and about panels, this one has no link back to the login
// panel; besides its bind button, the frame's close button is the only one in reach.
void BuildBindCardPanel(Node* frame, KLPassUI* dialog) {
    Node* panel = AddPanel(frame, "BindCard", "KLPass_BindCard_Title");
    dialog->goBindCard = panel;
    AddInk(panel, "Text", {0, 330}, {800, 150}, L("KLPass_BindCard_Tip"), 40);
    dialog->inpCardName =
        AddField(panel, "CardName", 130, "KLPass_BindCard_CardName_CardNameInit", CARD_NAME_LIMIT);
    dialog->inpCardID =
        AddField(panel, "CardID", -30, "KLPass_BindCard_CardID_CardIDInit", CARD_ID_LIMIT);
    OnClick(DialogButton(panel, "BindButton", {0, -230}, L("KLPass_BindCard_BindButton_Text"),
                         ButtonColour::Orange, WIDE_BUTTON),
            dialog, &KLPassUI::DoBindCard);
}

void BuildAboutPanel(Node* frame, KLPassUI* dialog) {
    Node* panel = AddPanel(frame, "About", "KLPass_About_Title");
    dialog->goAbout = panel;
    AddInk(panel, "Text", {0, 300}, {800, 260}, L("KLPass_About_Text"), 42);
    // Stored for the dialog like the find-password link, and wired separately below.
    dialog->goFeedBackBtn =
        AddLink(panel, "Feedback", {0, 60}, "KLPass_About_FeedBackButton_Text", LONE_LINK);
    OnClick(dialog->goFeedBackBtn, dialog, &KLPassUI::DoFeedback);
    OnClick(AddLink(panel, "Terms", {-200, -80}, "KLPass_About_TermsButton_Text"), dialog,
            &KLPassUI::DoTerms);
    OnClick(AddLink(panel, "Privacy", {200, -80}, "KLPass_About_PrivacyButton_Text"), dialog,
            &KLPassUI::DoPrivacy);
    SwitchOnClick(AddLink(panel, "ToLogin", {0, -240}, "KLPass_BackButton_Text", LONE_LINK), dialog,
                  KLPassUIType::Login);
}

// A full-screen view, inactive until shown; with a shade, it takes the taps
// aimed at what lies beneath.
Node* AddView(Node* parent, const char* name, Shade shade) {
    Node* view = AddStretched(parent, name);
    // Switched off before the builders add any component, so the dialog's members are filled in
    // before the view is first active.
    view->SetActive(false);
    if (shade == Shade::Dark) {
        AddPicture(view, "", Image::Type::Simple, SHADE);
    }
    return view;
}

// The group, the show animation and the back key handler sit on the view itself, so they cover the
// shade and the frame together.
Node* BuildAccountView(Node* parent) {
    Node* view = AddView(parent, "KLPassView", Shade::Dark);
    view->AddComponent<CanvasGroup>();
    view->AddComponent<TweenOnUIShow>();
    view->AddComponent<MenuBackBtn>();
    Node* frame = AddCentred(view, "KLPass", {0, 0}, PANEL_SIZE);
    AddPicture(frame, "Sprites/panel", Image::Type::Sliced, Palette::PANEL);
    // Every panel builder writes into this one component, so it has to exist before the first of
    // them runs.
    auto* dialog = view->AddComponent<KLPassUI>();
    BuildLoginPanel(frame, dialog);
    BuildRegisterPanel(frame, dialog);
    BuildFindPasswordPanel(frame, dialog);
    BuildBindCardPanel(frame, dialog);
    BuildAboutPanel(frame, dialog);
    // One line under the panels' last buttons, in TV mode only.
    dialog->txtTip = AddInk(frame, "Tip", {0, -535}, {860, 50}, "", 30);
    // Starts out empty like the tip above, for the dialog to fill in through this member.
    dialog->txtVersion = AddInk(frame, "Version", {0, -590}, {800, 90}, "", 30);
    Vec2 corner = PANEL_SIZE / 2;
    // Added after the panels, which cover the whole frame, so that it lies above them whichever
    // one is showing. Its centre is at (460 - 70, 650 - 70) = (390, 580); with half its size of 48
    // added, it ends 22 short of the frame's edges.
    Node* close = AddCentred(frame, "Close", {corner.x - 70, corner.y - 70}, {96, 96});
    AddPicture(close, "Sprites/close");
    close->AddComponent<Button>();
    OnClick(close, dialog, &KLPassUI::DoClose);
    return view;
}

Node* BuildQRCodeView(Node* parent) {
    // Has no shade of its own: the dark background is a separate view that is opened beneath it.
    Node* view = AddView(parent, "QRCodeView", Shade::None);
    view->AddComponent<TweenOnUIShow>();
    Node* panel = AddCentred(view, "QRCodeDialog", {0, 0}, QR_PANEL_SIZE);
    AddPicture(panel, "Sprites/panel", Image::Type::Sliced, Palette::PANEL);
    Node* code = AddCentred(panel, "QRCode", {0, 90}, {620, 620});
    AddPicture(code, "Sprites/field", Image::Type::Sliced);
    auto* dialog = view->AddComponent<QRCodeDialog>();
    // Left without a picture here, with the same border of 30 as on the find-password panel: (620
    // - 560) / 2.
    dialog->imgQRCode = AddCentred(code, "Code", {0, 0}, {560, 560})->AddComponent<RawImage>();
    AddInk(panel, "Tip", {0, -330}, {700, 140}, L("QRCodeDialog_Pos_Tip"), 40);
    Vec2 corner = QR_PANEL_SIZE / 2;
    Node* close = AddCentred(panel, "Close", {corner.x - 70, corner.y - 70}, {96, 96});
    AddPicture(close, "Sprites/close");
    close->AddComponent<Button>();
    // It closes the shade's group with it; the back key does the same.
    close->AddComponent<MenuBackBtn>();
    return view;
}

// A full view with nothing in it but the shade, registered under its own name so that it can be
// stacked below another view.
Node* BuildAlphaBackground(Node* parent) {
    return AddView(parent, "AlphaBg", Shade::Dark);
}

void RegisterShowcase(const std::string& name, KLPassUIType type) {
    // The body runs when the scene is built, not at registration, so the type is captured by
    // value. The templates are registered before Show, which needs the account view's template.
    Scenes::Register("Account/" + name, [type] {
        BuildShowcaseBackdrop();
        RegisterAccountDialogTemplates();
        KLPassUI::Show("", nullptr, type);
    });
}

}  // namespace

// The names come from the dialog classes themselves, so the code that opens a view and this
// registration use the same constants.
void RegisterAccountDialogTemplates() {
    Templates::Register(KLPassUI::VIEW, BuildAccountView);
    Templates::Register(QRCodeDialog::BACKGROUND_VIEW, BuildAlphaBackground);
    Templates::Register(QRCodeDialog::VIEW, BuildQRCodeView);
}

void RegisterAccountShowcase() {
    RegisterShowcase("Login", KLPassUIType::Login);
    RegisterShowcase("Register", KLPassUIType::Register);
    RegisterShowcase("FindPassword", KLPassUIType::FindPassword);
    RegisterShowcase("BindCard", KLPassUIType::BindCard);
    RegisterShowcase("About", KLPassUIType::About);
    Scenes::Register("Account/QRCode", [] {
        BuildShowcaseBackdrop();
        RegisterAccountDialogTemplates();
        // The shade is named first and the dialog second, since the dialog has to lie over it.
        Need<ModMenu>("The QR code showcase")
            .Overlay({QRCodeDialog::BACKGROUND_VIEW, QRCodeDialog::VIEW},
                     {std::string("https://example.com/user/my.html")});
    });
}

}  // namespace tabby
