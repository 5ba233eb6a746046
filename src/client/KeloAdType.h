#pragma once

namespace tabby {

// What a house ad promotes; the numbers are the house-ad service's.
enum class KeloAdType {
    // An app to install.
    Install = 1,
    // Something to look at.
    View = 2,
};

}  // namespace tabby
