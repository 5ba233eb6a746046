#pragma once

#include <string>

#include "engine/base/Clipboard.h"

namespace tabby {

// A clipboard that only remembers the last text put on it.
class RecordedClipboard : public Clipboard {
public:
    bool SetText(const std::string& text) override {
        _text = text;
        return true;
    }
    std::string GetText() const override { return _text; }

private:
    std::string _text;
};

}  // namespace tabby
