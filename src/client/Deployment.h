#pragma once

#include <string>
#include <string_view>

namespace tabby {

// The deployment's settings: the base addresses of the maker's services, which
// the game does not know itself. They come from the resource "deploy"
// (assets/deploy.json), and an environment variable overrides each one for a
// run. Empty when neither sets it: requests to such a service then fail at once.
class Deployment {
public:
    static constexpr const char* RESOURCE = "deploy";

    // While one lives, every service has no address, whatever the settings:
    // the bot, recordings played again and scenarios step frames of game time
    // tens of thousands of times faster than real time, and the services'
    // timers, which count game time, would send to them as often.
    class ServicesOff {
    public:
        ServicesOff();
        ~ServicesOff();
        ServicesOff(const ServicesOff&) = delete;
        ServicesOff& operator=(const ServicesOff&) = delete;
    };

    // The setting `key`, or the value of `variable` when that is set and not
    // empty; empty while services are off.
    static std::string Setting(std::string_view key, const char* variable);
    // Why a request to `service` ("the account service") fails when its setting is
    // empty, and how to give it an address.
    static std::string NoAddress(std::string_view service, std::string_view key,
                                 const char* variable);
};

}  // namespace tabby
