#pragma once

#include <string>

#include "engine/base/Clipboard.h"

namespace tabby {

// The desktop's clipboard through SDL; needs SDL's video started.
class SdlClipboard : public Clipboard {
public:
    bool SetText(const std::string& text) override;
    std::string GetText() const override;
};

}  // namespace tabby
