#pragma once

#include <string>

namespace tabby {

// Opens web addresses in the desktop's browser through "xdg-open", started
// directly (never through a shell) with the address as its one argument.
class SystemBrowser {
public:
    // Only http and https addresses are opened: anything else (a leading "-" that
    // xdg-open would take for an option, a local file, another program's scheme)
    // is refused and logged. False when refused or when xdg-open could not start.
    // Returns at once; the helper is reaped in the background.
    static bool Open(const std::string& url);
};

}  // namespace tabby
