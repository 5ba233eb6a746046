#pragma once

namespace tabby {

// The house-ad dialog's views: the shade "UI/AlphaBGBlock" and the dialog
// "UI/KeloAdDialog".
void RegisterKeloAdTemplates();

}  // namespace tabby
