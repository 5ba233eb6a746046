#pragma once

#include <functional>
#include <string>

#include "engine/scene/Component.h"

namespace tabby {

class Node;
class Text;

// The settings dialog of the popup "Setting": the sound switches, rating,
// tutorial, and the feedback, terms and privacy pages.
class SettingDialog : public Component {
public:
    // What the dialog reads from the client configuration.
    struct ClientSettings {
        bool SupportFeedback = false;
        std::string Version{};
        std::string FeedbackURL{};
        // Where the publisher's terms and privacy pages live ("https://host").
        std::string PublisherHost{};
    };

    static constexpr const char* TERMS_PATH = "/ucenter/user/license.html";
    static constexpr const char* PRIVACY_PATH = "/ucenter/user/privacy.html";

    // --- Scene-assigned ----------------------------------------------------
    Node* goFeedback = nullptr;
    Node* goFeedbackDialog = nullptr;
    Text* txtVersion = nullptr;

    // What the dialog needs from the rest of the game. Unset, the settings are
    // the defaults, and the actions tell the player they are not there yet.
    std::function<ClientSettings()> readClientSettings;
    // Opens an address in the platform's web view.
    std::function<void(const std::string& url)> openNativeView;
    // Starts the tutorial round.
    std::function<void()> startTutorial;

    void OnCommentClick() const;
    void OnTutorialClick() const;
    void OnFeedbackShow() const;
    void OnFeedbackClose() const;
    void DoFeedback() const;
    void DoTerms() const;
    void DoPrivacy() const;

    // "v1.2.3", a line break, and the publisher's notice up to `year`, small.
    static std::string VersionLine(const std::string& version, int year);
    // The same up to this year.
    static std::string VersionLine(const std::string& version);

protected:
    void OnEnable() override;

private:
    ClientSettings Settings() const;
    void Open(const std::string& url) const;
};

}  // namespace tabby
