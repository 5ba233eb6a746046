#pragma once

namespace tabby {

// Event and key names shared by the client services.
class Defines {
public:
    // Encrypted-preference key of the cached device id.
    static constexpr const char* SettingUDID = "UDID";
    // Platform event sent when the user logged out.
    static constexpr const char* LogoutEvent = "User.Logout";
    // Platform event carrying values for the client configuration's ThirdConfig section.
    static constexpr const char* ConfigUpdateEvent = "Config.Update";
};

}  // namespace tabby
