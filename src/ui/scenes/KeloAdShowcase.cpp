/*
 * Shows a made-up house ad from start to finish: a poster is painted in memory, attached to an ad
 * record read from JSON, and handed to the client's ads module. OpenKeloAdShowcase registers the
 * dialog's templates and makes sure that a client with an ads module exists before it stores
 * anything there. The dialog opens last, when the ad is complete.
 */
#include "ui/scenes/KeloAdShowcase.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/AdsModule.h"
#include "client/Client.h"
#include "client/KeloAdInfo.h"
#include "client/KeloAds.h"
#include "engine/draw/Color.h"
#include "engine/draw/Texture.h"
#include "json/JObject.h"
#include "ui/dialogs/KeloAdDialog.h"
#include "ui/scenes/KeloAdTemplates.h"
#include "ui/widgets/Palette.h"

namespace tabby {

namespace {

constexpr int POSTER_WIDTH = 800;
constexpr int POSTER_HEIGHT = 560;

// Measured in cells, with `row` and `first` counted from zero.
struct Bar {
    int row;
    int first;
    int length;
    Color color;
};

// A poster of the game for the made-up ad: rows of blocks on the board's blue.
std::shared_ptr<Texture> Poster() {
    constexpr int CELL = 100;
    // The rows stand in the middle of the poster.
    constexpr int TOP = (POSTER_HEIGHT - 3 * CELL) / 2;
    const Bar bars[] = {
        {0, 1, 3, Color::Hex(0xF4A259)}, {1, 0, 2, Color::Hex(0x8CB369)},
        {1, 4, 4, Color::Hex(0xBC4B51)}, {2, 0, 1, Color::Hex(0xF4E285)},
        {2, 2, 3, Color::Hex(0x5B8E7D)}, {2, 6, 2, Color::Hex(0xF4A259)},
    };
    // Four bytes a pixel, row after row: 800 * 560 * 4 = 1,792,000 bytes. The first pass below
    // paints the whole poster, so no pixel keeps its zero alpha.
    std::vector<std::uint8_t> rgba(static_cast<size_t>(POSTER_WIDTH) * POSTER_HEIGHT * 4);
    auto put = [&](int x, int y, Color c) {
        size_t at = (static_cast<size_t>(y) * POSTER_WIDTH + static_cast<size_t>(x)) * 4;
        rgba[at] = static_cast<std::uint8_t>(c.r * 255);
        rgba[at + 1] = static_cast<std::uint8_t>(c.g * 255);
        rgba[at + 2] = static_cast<std::uint8_t>(c.b * 255);
        rgba[at + 3] = 255;
    };
    for (int y = 0; y < POSTER_HEIGHT; ++y) {
        for (int x = 0; x < POSTER_WIDTH; ++x) {
            put(x, y, Palette::BOARD);
        }
    }
    for (const Bar& bar : bars) {
        // Six pixels of board between neighbouring blocks.
        int top = TOP + bar.row * CELL;
        for (int y = top + 6; y < top + CELL - 6; ++y) {
            // The block {1, 4, 4} has its top at 130 + 100 = 230 and so fills y 236 to 323 and x
            // 406 to 793. `first + length` may not pass 8, the cells in the width, or `put` would
            // run on into the next row.
            for (int x = bar.first * CELL + 6; x < (bar.first + bar.length) * CELL - 6; ++x) {
                put(x, y, bar.color);
            }
        }
    }
    return Texture::FromPixels(POSTER_WIDTH, POSTER_HEIGHT, std::move(rgba));
}

}  // namespace

void OpenKeloAdShowcase() {
    RegisterKeloAdTemplates();
    Client* client = Client::Ins() != nullptr ? Client::Ins() : Client::Create();
    if (client->Ads == nullptr) {
        client->AddModule(client->Ads);
    }
    // A KeloAds the module already held is dropped here, together with its ad.
    client->Ads->KeloAds = std::make_shared<KeloAds>();
    auto ad = std::make_shared<JObject>();
    ad->Set("id", 1);
    ad->Set("type", static_cast<int>(KeloAdType::Install));
    ad->Set("url", KELO_AD_SHOWCASE_LINK);
    ad->Set("img", "");
    std::string error;
    std::shared_ptr<KeloAdInfo> info = KeloAdInfo::FromJson(*ad, error);
    info->ADTexture = Poster();
    info->MergeQRCode();
    client->Ads->KeloAds->AdInfo = info;
    KeloAdDialog::Open(nullptr);
}

}  // namespace tabby
