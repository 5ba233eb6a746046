#pragma once

namespace tabby {

inline constexpr const char* KELO_AD_SHOWCASE_LINK = "https://tabby.example/rows?from=tv";

// Opens the house-ad dialog over the current scene with a made-up ad linking to
// KELO_AD_SHOWCASE_LINK, for looking at the dialog without a house-ad service.
void OpenKeloAdShowcase();

}  // namespace tabby
