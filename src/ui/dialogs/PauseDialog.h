#pragma once

#include "engine/scene/Component.h"

namespace tabby {

// The popup "Pause" of a round: restart, feedback, continue and home.
class PauseDialog : public Component {
public:
    // Present in the preference store once the installation has restarted a
    // round from here; the first restart shows no interstitial.
    static constexpr const char* FIRST_RESTART_KEY = "IsFirstRestart";

    void OnRestartClick();
    void OnFeedbackClick();
};

}  // namespace tabby
