/*
 * Shows the version line and the feedback entry, and sends the buttons on through hooks the game
 * may leave unset. Settings are read afresh for each enable and each page, not kept, so a page
 * address comes from the configuration at the moment of the click. The three pages share Open,
 * which falls back to a tip without a web view.
 */
#include "ui/dialogs/SettingDialog.h"

#include <ctime>

#include "engine/scene/Node.h"
#include "engine/time/TimeUtil.h"
#include "engine/ui/Popup.h"
#include "engine/ui/Text.h"
#include "localization/LocalizedUtil.h"
#include "ui/views/OwnPopup.h"
#include "ui/widgets/CommonTip.h"

namespace tabby {

namespace {

int CurrentLocalYear() {
    std::time_t now = TimeUtil::Timestamp();
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900: 124 gives 2024.
    return local.tm_year + 1900;
}

void TellNotReady() {
    CommonTip::Show(LocalizedUtil::ToLocalized("page_not_ready"));
}

}  // namespace

std::string SettingDialog::VersionLine(const std::string& version, int year) {
    return "v" + version + "\n<size=25>" + LocalizedUtil::ToLocalized("publisher_notice", year) +
           "</size>";
}

std::string SettingDialog::VersionLine(const std::string& version) {
    return VersionLine(version, CurrentLocalYear());
}

SettingDialog::ClientSettings SettingDialog::Settings() const {
    // Without a reader, the defaults leave SupportFeedback false, so OnEnable hides the feedback
    // entry.
    if (readClientSettings) {
        return readClientSettings();
    }
    ClientSettings defaults;
    defaults.Version = TABBY_VERSION;
    return defaults;
}

void SettingDialog::OnEnable() {
    ClientSettings settings = Settings();
    // Closed on each enable, so a feedback box left open does not come back with the dialog.
    goFeedbackDialog->SetActive(false);
    goFeedback->SetActive(settings.SupportFeedback);
    txtVersion->SetContent(VersionLine(settings.Version));
}

void SettingDialog::OnCommentClick() const {
    HideOwnPopup(*this);
    Popup::Show("Comment");
}

void SettingDialog::OnTutorialClick() const {
    HideOwnPopup(*this);
    if (startTutorial) {
        startTutorial();
    } else {
        CommonTip::Show(LocalizedUtil::ToLocalized("tutorial_not_ready"));
    }
}

void SettingDialog::OnFeedbackShow() const {
    goFeedbackDialog->SetActive(true);
}

void SettingDialog::OnFeedbackClose() const {
    goFeedbackDialog->SetActive(false);
}

void SettingDialog::Open(const std::string& url) const {
    if (openNativeView) {
        openNativeView(url);
    } else {
        TellNotReady();
    }
}

void SettingDialog::DoFeedback() const {
    Open(Settings().FeedbackURL);
}

void SettingDialog::DoTerms() const {
    // The path brings its own leading slash, so the host must not end in one.
    Open(Settings().PublisherHost + TERMS_PATH);
}

void SettingDialog::DoPrivacy() const {
    Open(Settings().PublisherHost + PRIVACY_PATH);
}

}  // namespace tabby
