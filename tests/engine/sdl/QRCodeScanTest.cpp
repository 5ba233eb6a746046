/*
 * Takes texts through a full round trip: encoded as a QR code, drawn on a canvas, saved as a PNG
 * and read back by a scanner. ScanDrawn does the drawing and reading for one code, and the test
 * compares its result with the text that went in.
 */
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "RunCommand.h"
#include "SdlFixture.h"
#include "engine/base/Paths.h"
#include "engine/draw/QRCode.h"
#include "engine/scene/Node.h"
#include "engine/ui/RawImage.h"

namespace tabby {
namespace {

class QRCodeScanTest : public SdlFixture {
protected:
    QRCodeScanTest() : SdlFixture(1080, 1920) {}

    // The texts a scanner reads from a screenshot of the code drawn at `side`
    // design units.
    std::string ScanDrawn(const QRCode& code, float side) {
        Node* image = Canvas()->AddChild("QRCode");
        image->SetSize({side, side});
        image->AddComponent<RawImage>()->SetTexture(code.ToTexture());
        runner.Step();
        // Each case overwrites the same file, which works because it is scanned before the next is
        // drawn.
        std::filesystem::path file = Paths::DataDir() / "qrcode.png";
        offscreen->SavePng(file);
        // The parent is the canvas, so the next code is drawn without this one.
        engine.Destroy(image->Parent());
        auto [status, output] = ScanQRCodes(file.string());
        // An ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ(status, 0) << "zbarimg found no code (install it with scripts/install-deps): "
                             << output;
        return output;
    }
};

TEST_F(QRCodeScanTest, ADrawnCodeScansBackToItsText) {
    struct Case {
        const char* name;
        std::string text;
        float side;
    };
    const Case cases[] = {
        {"a link at its own size", "https://example.com/tabby?ad=7&from=tv", 0},
        {"a link drawn small", "https://example.com/tabby?ad=7&from=tv", 300},
        {"a text beyond ASCII", "扫码领奖励 Tabby", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<QRCode> code = QRCode::Encode(c.text);
        ASSERT_TRUE(code.has_value());
        // A side of 0 stands for the code's own pixel size; 300 is used as given.
        float side = c.side > 0 ? c.side : static_cast<float>(code->PixelSize());
        EXPECT_EQ(ScanDrawn(*code, side), c.text + "\n");
    }
}

}  // namespace
}  // namespace tabby
