#pragma once

#include <string_view>

#include "ui/views/IUIShowArgs.h"
#include "ui/views/UIBehaviour.h"

namespace tabby {

class RawImage;

// The view "UI/QRCodeDialog": a web address as a QR code, for a television,
// which has no browser of its own, to hand over to the player's phone. Shown
// with the address (a std::string) as its one argument, over "UI/AlphaBg".
class QRCodeDialog : public UIBehaviour, public IUIShowArgs {
public:
    static constexpr const char* VIEW = "UI/QRCodeDialog";
    static constexpr const char* BACKGROUND_VIEW = "UI/AlphaBg";

    // --- Scene-assigned ----------------------------------------------------
    RawImage* imgQRCode = nullptr;

    // Puts the QR code of `text` into `image`; a text too long for a QR code
    // leaves it empty.
    static void Draw(RawImage& image, std::string_view text);

    void OnUIShowArgs(const UIArgs& args) override;
};

}  // namespace tabby
