#pragma once

#include <optional>
#include <string_view>

namespace tabby {

// The desktop's preference for animations, where it gives one: GNOME's
// "org.gnome.desktop.interface enable-animations", read with gsettings.
class DesktopMotion {
public:
    // True when the desktop asks for reduced motion, false when it allows
    // animations, nothing when gsettings is missing, fails or is slow.
    static std::optional<bool> Reduced();
    // What gsettings printed: "false" asks for reduced motion, "true" not.
    static std::optional<bool> FromAnswer(std::string_view answer);
};

}  // namespace tabby
