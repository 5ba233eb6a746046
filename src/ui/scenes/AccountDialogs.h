#pragma once

namespace tabby {

// The account service's view "UI/KLPass" of the main view stack: its close
// button hands the login result back, the back key closes it without one.
void RegisterAccountDialogTemplates();

// Scenes that show the account dialog on one panel over the screen's
// background, for looking at it on its own: "Account/Login",
// "Account/Register", "Account/FindPassword", "Account/BindCard" and
// "Account/About".
void RegisterAccountShowcase();

}  // namespace tabby
