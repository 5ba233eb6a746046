/*
 * Turns the text it is shown with into a QR code texture on its image.
 */
#include "ui/dialogs/QRCodeDialog.h"

#include <any>
#include <string>

#include "engine/draw/QRCode.h"
#include "engine/draw/Texture.h"
#include "engine/ui/RawImage.h"

namespace tabby {

void QRCodeDialog::Draw(RawImage& image, std::string_view text) {
    std::optional<QRCode> code = QRCode::Encode(text);
    image.SetTexture(code ? code->ToTexture() : nullptr);
}

void QRCodeDialog::OnUIShowArgs(const UIArgs& args) {
    // The cast needs exactly a std::string; another type, even a string literal, throws.
    Draw(*imgQRCode, std::any_cast<std::string>(args.at(0)));
}

}  // namespace tabby
