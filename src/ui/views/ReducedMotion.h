#pragma once

#include <optional>

namespace tabby {

// The player's choice of reduced motion (see Motion), kept as the preference
// "reduced_motion": 1 on, 0 off. Until the player chooses, the desktop's own
// preference holds where the desktop gives one.
class ReducedMotion {
public:
    static constexpr const char* KEY = "reduced_motion";

    // What the desktop asks for: reduced motion or not, or nothing known.
    static void SetDesktopPreference(std::optional<bool> reduced) { _desktop = reduced; }
    // Sets Motion from the stored choice, else from the desktop's, else off.
    static void Apply();
    // The player's choice: stored, and in force at once.
    static void Choose(bool reduced);

private:
    static inline std::optional<bool> _desktop;
};

}  // namespace tabby
