#pragma once

namespace tabby {

// The account service's views of the main view stack: "UI/KLPass", whose close
// button hands the login result back and the back key closes it without one,
// and the QR code of a web page, "UI/QRCodeDialog", over the shade "UI/AlphaBg".
void RegisterAccountDialogTemplates();

// Scenes that show the account dialog on one panel over the screen's
// background, for looking at it on its own: "Account/Login",
// "Account/Register", "Account/FindPassword", "Account/BindCard",
// "Account/About", and the QR code dialog "Account/QRCode".
void RegisterAccountShowcase();

}  // namespace tabby
