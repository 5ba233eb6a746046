/*
 * Tests the TV-mode house ads against a local ad server: fetching an ad, claiming its reward,
 * loading its picture with a QR code, and hiding ads by the configured window. All but the test
 * outside TV mode begin with StartWithAd, which leaves ad 7 held by client->Ads. They then script
 * the server's next answer, make the call and step frames until its callback has run. The held ad
 * is a shared object, so tests of failure compare pointers to prove that a bad answer did not
 * replace it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "client/HouseAdFixture.h"
#include "client/NativeModule.h"
#include "engine/TestHttpServer.h"
#include "engine/base/Paths.h"
#include "engine/draw/QRCode.h"
#include "engine/draw/Texture.h"
#include "json/JArray.h"
#include "json/JObject.h"
#include "localization/RemotePictureCache.h"

namespace tabby {
namespace {

// Its two helpers turn callback calls into plain return values, so that a test reads as a
// sequence: script the answer, call, check.
class KeloAdsTest : public HouseAdFixture {
protected:
    // `called` separates a fetch that got no answer from one that was refused, since `ok` is false
    // in both.
    struct Fetched {
        bool called = false;
        bool ok = false;
        std::shared_ptr<KeloAdInfo> info;
        std::string error;
    };
    // Fetches an ad and waits for the answer.
    Fetched Fetch() {
        Fetched fetched;
        client->Ads->KeloAds->GetAd(
            [&](bool ok, std::shared_ptr<KeloAdInfo> info, std::string error) {
                fetched = {true, ok, std::move(info), std::move(error)};
            });
        // The callback runs from the frame loop, so frames have to be stepped here; the check
        // below reports a wait that ended without an answer.
        RunUntil([&] { return fetched.called; });
        EXPECT_TRUE(fetched.called) << "no answer";
        return fetched;
    }
    // Claims the held ad's reward and waits for the answer.
    std::optional<bool> Claim() {
        // Empty until the answer comes. An empty optional equals neither true nor false, so
        // comparing Claim() with either value also fails when no answer arrived.
        std::optional<bool> reward;
        client->Ads->GetKeloAdInfo()->GetReward([&](bool granted) { reward = granted; });
        RunUntil([&] { return reward.has_value(); });
        return reward;
    }
};

TEST_F(KeloAdsTest, TheClientInTvModeFetchesTheFirstAdNamingTheGameAndTheDevice) {
    StartWithAd();
    std::shared_ptr<KeloAdInfo> info = client->Ads->GetKeloAdInfo();
    EXPECT_EQ(info->ID, 7);
    EXPECT_EQ(info->ADType, KeloAdType::Install);
    EXPECT_EQ(info->ADUrl, LINK);
    EXPECT_EQ(info->ImageUrl, server.PictureUrl("cat.png"));
    EXPECT_FALSE(info->IsRewarded);
    // A fetch brings only the picture's address; the texture stays null until one of the load
    // methods is called.
    EXPECT_EQ(info->ADTexture, nullptr);
    // The folder is named after the ad's id, so pictures of different ads do not share one.
    EXPECT_EQ(info->texturePath, Paths::DataDir().string() + "/ADImages/7");
    AdServer::Form form = server.FormOf(AdServer::GET_AD);
    // The whole form is compared, so an extra field fails the test just as a missing one does.
    EXPECT_EQ(form, (AdServer::Form{{"app_id", "app-7"}, {"udid", client->Native->GetDeviceID()}}));
    // Compared as text, which fixes the key order and the stored numbers as well: Install is
    // written as 1. The picture test below rebuilds an ad from this same JSON.
    EXPECT_EQ(info->ToJson()->ToString(), R"({"id":7,"type":1,"url":")" + std::string(LINK) +
                                              R"(","img":")" + server.PictureUrl("cat.png") +
                                              R"(","rewarded":false})");
}

TEST_F(KeloAdsTest, OutsideTvModeThereAreNoHouseAds) {
    // Set before the start, because the start is where the house ads are created or left out.
    client->Config.TVMode = false;
    Start();
    runner.Run(10);
    EXPECT_EQ(client->Ads->KeloAds, nullptr);
    EXPECT_EQ(client->Ads->GetKeloAdInfo(), nullptr);
    EXPECT_FALSE(client->Ads->IsKeloAdReady());
    // Closing must cope with there being no house ads at all. The frames after it give a wrongly
    // started request time to reach the server before the count is checked.
    client->Ads->CloseKeloAd();
    runner.Run(10);
    EXPECT_EQ(server.Requests(AdServer::GET_AD), 0);
}

TEST_F(KeloAdsTest, AFetchReplacesTheAdAndReadsTheRewardedMark) {
    StartWithAd();
    // Differs from the held ad in id, type and rewarded mark, so each check below can only pass on
    // the new answer. Type 2 reads as View.
    server.Answer(AdServer::GET_AD,
                  R"({"code":1,"data":{"id":8,"type":2,"url":"u","img":"","rewarded":true}})");
    Fetched fetched = Fetch();
    ASSERT_TRUE(fetched.ok);
    EXPECT_EQ(fetched.error, "");
    // Compares pointers: the callback receives the very object that the client now holds, not a
    // copy of it.
    EXPECT_EQ(fetched.info, client->Ads->GetKeloAdInfo());
    EXPECT_EQ(fetched.info->ID, 8);
    EXPECT_EQ(fetched.info->ADType, KeloAdType::View);
    EXPECT_TRUE(fetched.info->IsRewarded);
}

TEST_F(KeloAdsTest, AFailedFetchReportsWhyAndKeepsThePreviousAd) {
    StartWithAd();
    std::shared_ptr<KeloAdInfo> held = client->Ads->GetKeloAdInfo();
    struct Case {
        const char* name;
        AdServer::Mode mode;
        std::string answer;
        std::string error;
    };
    // Only code 1 is a success: code 2 fails even though it carries data, and the message of the
    // service is passed on. A body that is empty, is not JSON or is JSON but no object gives one
    // fixed text instead, as there is no message to take.
    const Case cases[] = {
        {"the service refuses", AdServer::Mode::Answer, R"({"code":0,"msg":"广告已下架"})",
         "广告已下架"},
        {"another code", AdServer::Mode::Answer, R"({"code":2,"data":{"id":9},"msg":"busy"})",
         "busy"},
        {"an empty body", AdServer::Mode::Empty, "", "返回值为空"},
        {"garbage", AdServer::Mode::Garbage, "", "返回值为空"},
        {"a JSON array", AdServer::Mode::Answer, "[1]", "返回值为空"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Serve(c.mode);
        server.Answer(AdServer::GET_AD, c.answer);
        Fetched fetched = Fetch();
        EXPECT_FALSE(fetched.ok);
        EXPECT_EQ(fetched.info, nullptr);
        EXPECT_EQ(fetched.error, c.error);
        // The same object must survive all the failures in a row, not merely an ad with an equal
        // id.
        EXPECT_EQ(client->Ads->GetKeloAdInfo(), held);
    }
}

TEST_F(KeloAdsTest, AnAdRedirectedToAnotherHostIsRefusedAndThePreviousOneKept) {
    StartWithAd();
    std::shared_ptr<KeloAdInfo> held = client->Ads->GetKeloAdInfo();
    TestHttpServer elsewhere;
    // Atomic because the handler runs on the server's thread while the test reads the count on its
    // own.
    std::atomic<int> asked = 0;
    elsewhere.server().Get(AdServer::GET_AD, [&](const httplib::Request&, httplib::Response& res) {
        ++asked;
        // A well-formed ad with id 66, so nothing but the refusal of the redirect can keep it from
        // being taken.
        res.set_content(AdServer::AdAnswer(66, 1, "https://elsewhere.example/", ""),
                        "application/json");
    });
    elsewhere.Start();
    server.RedirectTo(elsewhere.Url(AdServer::GET_AD));
    Fetched fetched = Fetch();
    EXPECT_FALSE(fetched.ok);
    EXPECT_EQ(fetched.info, nullptr);
    EXPECT_NE(fetched.error.find("another host"), std::string::npos) << fetched.error;
    EXPECT_EQ(client->Ads->GetKeloAdInfo(), held);
    // The redirect is refused before it is followed: the other server never sees a request, and so
    // never gets the form with the device id.
    EXPECT_EQ(asked, 0);
}

TEST_F(KeloAdsTest, AnAdWithoutItsFieldsIsRefusedAndThePreviousOneKept) {
    StartWithAd();
    std::shared_ptr<KeloAdInfo> held = client->Ads->GetKeloAdInfo();
    // In order: no id, an id that is text, no url, and no data object. The answers all carry code
    // 1, so they pass the check of the code and fail only when the ad itself is read. The last one
    // is sent as {"code":1,"data":null}.
    for (const char* data :
         {R"({"type":1,"url":"u","img":"i"})", R"({"id":"seven","type":1,"url":"u","img":"i"})",
          R"({"id":9,"type":1,"img":"i"})", R"(null)"}) {
        SCOPED_TRACE(data);
        server.Answer(AdServer::GET_AD, std::string(R"({"code":1,"data":)") + data + "}");
        Fetched fetched = Fetch();
        EXPECT_FALSE(fetched.ok);
        EXPECT_NE(fetched.error.find("is not readable"), std::string::npos) << fetched.error;
        EXPECT_EQ(client->Ads->GetKeloAdInfo(), held);
    }
}

TEST_F(KeloAdsTest, WithoutAServiceAddressAFetchFailsAtOnceSayingWhatToSet) {
    StartWithAd();
    // Removed after the start has already fetched once, which shows that the address is looked up
    // anew for a fetch and not remembered from the start.
    unsetenv(KeloAds::URL_VARIABLE);
    Fetched fetched = Fetch();
    EXPECT_FALSE(fetched.ok);
    EXPECT_NE(fetched.error.find("KeloAdURL"), std::string::npos) << fetched.error;
    EXPECT_NE(fetched.error.find("TABBY_KELOAD_URL"), std::string::npos) << fetched.error;
    // The full text is fixed because it is the instruction for whoever sets up the service: it has
    // to name both places where the address can be given.
    EXPECT_EQ(fetched.error,
              "the house-ad service has no address: set \"KeloAdURL\" in assets/deploy.json or "
              "the variable TABBY_KELOAD_URL");
    EXPECT_EQ(client->Ads->GetKeloAdInfo()->ID, 7);
}

TEST_F(KeloAdsTest, AStalledServiceIsWaitedForAndAnAnswerAfterTheClientIsGoneIsDropped) {
    StartWithAd();
    // In this mode the server takes the request but holds the answer back until Release.
    server.Serve(AdServer::Mode::Stall);
    server.Answer(AdServer::GET_AD, AdServer::AdAnswer(8, 2, "u", ""));
    bool called = false;
    client->Ads->KeloAds->GetAd(
        [&](bool, std::shared_ptr<KeloAdInfo>, std::string) { called = true; });
    // The start made request 1, so a count of 2 means that this fetch has reached the server and
    // is now being held.
    RunUntil([&] { return server.Requests(AdServer::GET_AD) == 2; });
    // Thirty frames pass while the request hangs, so waiting for the service does not block the
    // game loop, and the old ad stays in use meanwhile.
    runner.Run(30);
    EXPECT_FALSE(called);
    EXPECT_EQ(client->Ads->GetKeloAdInfo()->ID, 7);
    server.Release();
    RunUntil([&] { return called; });
    EXPECT_EQ(client->Ads->GetKeloAdInfo()->ID, 8);

    // The next stall is released only once the house ads are gone.
    AdServer stalled;
    stalled.Serve(AdServer::Mode::Stall);
    // The next fetch goes to the second server, whose own count starts at zero; that is why the
    // wait below is for 1 and not for 3.
    setenv(KeloAds::URL_VARIABLE, stalled.Url().c_str(), 1);
    called = false;
    client->Ads->KeloAds->GetAd(
        [&](bool, std::shared_ptr<KeloAdInfo>, std::string) { called = true; });
    RunUntil([&] { return stalled.Requests(AdServer::GET_AD) == 1; });
    // Order matters: the request is known to be in flight, then its owner is destroyed, and only
    // then is the answer let go. Releasing first could let the answer arrive while the owner still
    // exists.
    client->Ads->KeloAds.reset();
    stalled.Release();
    // That nothing happens cannot be waited for, so a fixed number of frames gives the late answer
    // its chance to call back.
    runner.Run(200);
    EXPECT_FALSE(called);
}

TEST_F(KeloAdsTest, TheRewardIsClaimedForTheAdAndMarksIt) {
    StartWithAd();
    struct Case {
        const char* answer;
        bool reward;
    };
    // All four have code 1 and so count as successful claims. A missing `reward` or a missing
    // `data` reads as no reward, not as an error.
    const Case cases[] = {
        {R"({"code":1,"data":{"reward":true}})", true},
        {R"({"code":1,"data":{"reward":false}})", false},
        {R"({"code":1,"data":{}})", false},
        {R"({"code":1})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // The same held ad serves all cases and the previous one left it marked, so without this
        // reset the check of the mark would prove nothing.
        client->Ads->GetKeloAdInfo()->IsRewarded = false;
        server.Answer(AdServer::GET_REWARD, c.answer);
        EXPECT_EQ(Claim(), c.reward);
        // The mark says that the claim went through, not that something was granted: it is set for
        // the cases with reward false too.
        EXPECT_TRUE(client->Ads->GetKeloAdInfo()->IsRewarded);
    }
    // Same identification as a fetch, plus the held ad's id as text.
    EXPECT_EQ(server.FormOf(AdServer::GET_REWARD),
              (AdServer::Form{
                  {"app_id", "app-7"}, {"udid", client->Native->GetDeviceID()}, {"adv_id", "7"}}));
}

TEST_F(KeloAdsTest, AFailedClaimShowsWhyAndGrantsNothing) {
    StartWithAd();
    server.Answer(AdServer::GET_REWARD, R"({"code":0,"msg":"今日奖励已领完"})");
    EXPECT_EQ(Claim(), false);
    // A refused claim leaves the ad unmarked, unlike a successful claim without a reward. The
    // second claim below works on that same ad.
    EXPECT_FALSE(client->Ads->GetKeloAdInfo()->IsRewarded);
    EXPECT_EQ(Tip(), "今日奖励已领完");

    // With no message from the service to show, the player gets the same fixed text that a fetch
    // reports for an empty body.
    server.Serve(AdServer::Mode::Empty);
    EXPECT_EQ(Claim(), false);
    EXPECT_EQ(Tip(), "返回值为空");
}

TEST_F(KeloAdsTest, ThePictureLoadsWithItsQRCodeAndIsReadFromTheDeviceWhenTheServerIsDown) {
    // Kept apart from the fixture's server and behind a pointer, so that only the picture server
    // can be shut down halfway through.
    auto pictures = std::make_unique<AdServer>();
    pictures->AddPicture("cat.png", AdServer::Png());
    // Scripted before the start, because the start makes the first fetch and that one must already
    // name the separate picture server.
    server.Answer(AdServer::GET_AD,
                  AdServer::AdAnswer(7, 1, LINK, pictures->PictureUrl("cat.png")));
    StartWithAd();
    std::shared_ptr<KeloAdInfo> info = client->Ads->GetKeloAdInfo();
    bool loaded = false;
    info->LoadADTextureAysnc([&] { loaded = true; });
    RunUntil([&] { return loaded; });
    ASSERT_NE(info->ADTexture, nullptr);
    EXPECT_EQ(info->ADTexture->Encoded(), AdServer::Png());
    ASSERT_NE(info->QRCodeTexture, nullptr);
    // The expected width is computed from the ad's link, which is what the QR code encodes, rather
    // than written as a number that would change with LINK.
    EXPECT_EQ(info->QRCodeTexture->Width(), QRCode::Encode(LINK)->PixelSize());
    // The path of the copy follows from the ad's folder and the picture's address, so the same ad
    // finds it again later.
    std::filesystem::path copy = RemotePictureCache::CachedPath(info->texturePath, info->ImageUrl);
    EXPECT_TRUE(std::filesystem::exists(copy)) << copy;
    EXPECT_EQ(pictures->PictureRequests(), 1);

    // A loaded picture is not asked for again.
    loaded = false;
    info->LoadADTextureAysnc([&] { loaded = true; });
    // No frame is stepped in between: with the picture present, the callback runs inside the call
    // itself.
    EXPECT_TRUE(loaded);

    // The same ad once the picture server is down: the device's copy.
    pictures.reset();
    // The JSON holds the id and the addresses but no textures. An ad read from it starts without a
    // picture, yet leads to the same copy on the device.
    std::string json = info->ToJson()->ToString();
    std::string error;
    for (bool blocking : {false, true}) {
        SCOPED_TRACE(blocking ? "blocking" : "not blocking");
        std::shared_ptr<KeloAdInfo> again = KeloAdInfo::FromJson(*JObject::Parse(json), error);
        ASSERT_NE(again, nullptr) << error;
        if (blocking) {
            // The blocking form has finished when it returns, so it needs neither a callback nor
            // frames. Both forms must be able to fall back on the copy.
            again->LoadADTexture();
        } else {
            loaded = false;
            again->LoadADTextureAysnc([&] { loaded = true; });
            RunUntil([&] { return loaded; });
        }
        ASSERT_NE(again->ADTexture, nullptr);
        EXPECT_EQ(again->ADTexture->Encoded(), AdServer::Png());
        EXPECT_NE(again->QRCodeTexture, nullptr);
    }
}

TEST_F(KeloAdsTest, AMissingOrBrokenPictureLeavesTheAdWithoutOneAndKeepsNoCopy) {
    server.AddPicture("broken.png", "<html>not found</html>");
    struct Case {
        const char* name;
        std::string url;
    };
    // An address the server does not have, a body that is no image, a host that does not answer
    // and an address that is not HTTP must all end the same way.
    const Case cases[] = {
        {"missing", server.PictureUrl("none.png")},
        {"not a picture", server.PictureUrl("broken.png")},
        {"an unreachable host", "http://127.0.0.1:1/cat.png"},
        {"a local file", "file:///etc/hostname"},
    };
    StartWithAd();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<KeloAdInfo> info = client->Ads->GetKeloAdInfo();
        info->ImageUrl = c.url;
        bool loaded = false;
        info->LoadADTextureAysnc([&] { loaded = true; });
        RunUntil([&] { return loaded; });
        // The callback reports the end of the attempt, not its success. A caller has to look at
        // ADTexture to learn whether there is a picture.
        EXPECT_TRUE(loaded);
        EXPECT_EQ(info->ADTexture, nullptr);
        // The QR code belongs to a shown picture, so a failed load makes none even though the link
        // is present.
        EXPECT_EQ(info->QRCodeTexture, nullptr);
        // Nothing may be kept from a failed load, or later loads would find the bad copy on the
        // device.
        EXPECT_FALSE(
            std::filesystem::exists(RemotePictureCache::CachedPath(info->texturePath, c.url)));
    }
}

// A PNG whose header gives this size (its data stays the one pixel of AdServer::Png).
std::string PngOfSize(uint32_t width, uint32_t height) {
    // In a PNG the width takes bytes 16 to 19 and the height bytes 20 to 23, highest byte first.
    // 30000 is 0x7530 and becomes 00 00 75 30: for k = 2 the shift is 8, which leaves 0x75. The
    // header's checksum is not recomputed; largest.png below still gets its texture.
    std::string png = AdServer::Png();
    for (size_t k = 0; k < 4; ++k) {
        png[16 + k] = static_cast<char>((width >> (24 - 8 * k)) & 0xFF);
        png[20 + k] = static_cast<char>((height >> (24 - 8 * k)) & 0xFF);
    }
    return png;
}

// A picture of 30000 x 30000 pixels, 2.6 MB on the wire, killed the game when it
// was drawn, and again at every showing once it was kept on the device.
TEST_F(KeloAdsTest, APictureTooLargeToDrawIsRefusedFromItsHeaderAndNotKept) {
    server.AddPicture("huge.png", PngOfSize(30000, 30000));
    // One row of 4097 pixels is a tiny picture, so its refusal shows that the limit applies to
    // each side and not to the pixel count. 4096 x 4096 is the largest size still taken.
    server.AddPicture("wide.png", PngOfSize(4097, 1));
    server.AddPicture("largest.png", PngOfSize(4096, 4096));
    StartWithAd();
    std::shared_ptr<KeloAdInfo> info = client->Ads->GetKeloAdInfo();
    for (const char* name : {"huge.png", "wide.png"}) {
        SCOPED_TRACE(name);
        info->ImageUrl = server.PictureUrl(name);
        bool loaded = false;
        info->LoadADTextureAysnc([&] { loaded = true; });
        RunUntil([&] { return loaded; });
        EXPECT_EQ(info->ADTexture, nullptr);
        EXPECT_FALSE(std::filesystem::exists(
            RemotePictureCache::CachedPath(info->texturePath, info->ImageUrl)));
    }
    // A copy that an earlier version kept is refused and removed.
    info->ImageUrl = server.PictureUrl("kept.png");
    std::filesystem::path kept = RemotePictureCache::CachedPath(info->texturePath, info->ImageUrl);
    // Opening a file for writing does not create its folders, and the refused pictures above left
    // no copy that would have needed them.
    std::filesystem::create_directories(kept.parent_path());
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the load reads it. The server has no kept.png, so the oversized picture can only come
    // from the device.
    std::ofstream(kept, std::ios::binary) << PngOfSize(30000, 30000);
    info->LoadADTexture();
    EXPECT_EQ(info->ADTexture, nullptr);
    EXPECT_FALSE(std::filesystem::exists(kept));

    info->ImageUrl = server.PictureUrl("largest.png");
    info->LoadADTexture();
    EXPECT_NE(info->ADTexture, nullptr);
}

TEST_F(KeloAdsTest, NoPictureAddressOrNoLinkMakesNoQRCode) {
    StartWithAd();
    std::shared_ptr<KeloAdInfo> info = client->Ads->GetKeloAdInfo();
    info->ImageUrl = "";
    bool loaded = false;
    info->LoadADTextureAysnc([&] { loaded = true; });
    // With no address there is nothing to wait for, and the callback runs within the call.
    EXPECT_TRUE(loaded);
    EXPECT_EQ(info->ADTexture, nullptr);
    // Asked for directly, the QR code still needs a picture to go with it; the link is set at this
    // point, so the missing picture is the only reason.
    info->MergeQRCode();
    EXPECT_EQ(info->QRCodeTexture, nullptr);

    info->ADUrl = "";
    // Hands over the picture as if it had been downloaded, so the link is the only thing missing:
    // the picture is kept and just the QR code is left out.
    info->SetPic(HttpResult{.body = AdServer::Png()});
    EXPECT_NE(info->ADTexture, nullptr);
    EXPECT_EQ(info->QRCodeTexture, nullptr);
}

TEST_F(KeloAdsTest, HouseAdsHideInsideTheConfiguredWindowOnly) {
    StartWithAd();
    KeloAds& ads = *client->Ads->KeloAds;
    struct Case {
        const char* window;
        bool shown;
    };
    // The second pair gives the hours. The cases are chosen so that the result does not depend on
    // when the test runs: 0 to 24 covers the whole day, 5 to 5 covers no time, and a window
    // without hours is ignored.
    const Case cases[] = {
        {"", true},
        {"[[0,6],[0,24]]", false},
        {"[[0,6],[5,5]]", true},
        {"[[0,6]]", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        // The empty text stands for no window configured, passed as null instead of being parsed.
        client->Config.AdHideTime = *c.window != '\0' ? JArray::Parse(c.window) : nullptr;
        EXPECT_EQ(ads.IsShow(), c.shown);
        EXPECT_EQ(client->Ads->IsKeloAdReady(), c.shown);
    }
    client->Config.AdHideTime = JArray::Parse("[[1,5],[9,18]]");
    // Called for its effect: it reads the window from the configuration into ShowTime. Its result
    // depends on the current time here, so it is not checked.
    ads.IsShow();
    ASSERT_TRUE(ads.ShowTime.has_value());
    EXPECT_EQ(ads.ShowTime->EndHour, 18);
}

}  // namespace
}  // namespace tabby
