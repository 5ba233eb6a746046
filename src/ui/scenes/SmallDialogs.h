#pragma once

namespace tabby {

class CommentDialog;
class ConfirmDialog;
class LockDialog;
class Node;
class SettingDialog;
class TutorialDialog;

// The small dialogs as popups on the popup layer over `canvas` (made on first
// use): "Comment", "Confirm", "Lock", "Tutorial" and "Setting". Each starts
// hidden.
CommentDialog* BuildCommentPopup(Node* canvas);
ConfirmDialog* BuildConfirmPopup(Node* canvas);
LockDialog* BuildLockPopup(Node* canvas);
TutorialDialog* BuildTutorialPopup(Node* canvas);
SettingDialog* BuildSettingPopup(Node* canvas);

// The view "UI/SettingDialog" of the main view stack (its close button and
// the back key close it) and the tip element "UI/CommonTip".
void RegisterDialogTemplates();

}  // namespace tabby
