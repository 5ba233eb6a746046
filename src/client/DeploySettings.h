#pragma once

#include <string>
#include <string_view>

namespace tabby {

// Settings of one deployment of the game, such as the addresses of the maker's
// services: the members of the resource "deploy" (assets/deploy.json), each of
// which an environment variable overrides for one run.
class DeploySettings {
public:
    static constexpr const char* RESOURCE = "deploy";

    // The variable's value when it is set and not empty, else the resource's text
    // member `key`; empty when neither has one (the service is then not reached).
    static std::string Get(std::string_view key, const char* environmentVariable);
};

}  // namespace tabby
