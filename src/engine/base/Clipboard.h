#pragma once

#include <memory>
#include <string>

namespace tabby {

// The system clipboard's text. A window installs its own; without one (headless
// runs, tests) a RecordedClipboard keeps the text in the process.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    // False when the system refused the text.
    virtual bool SetText(const std::string& text) = 0;
    virtual std::string GetText() const = 0;

    static Clipboard& Current();
    // Makes `clipboard` the current one (null: back to a recorded one) and returns
    // the previous one.
    static std::unique_ptr<Clipboard> Install(std::unique_ptr<Clipboard> clipboard);
};

}  // namespace tabby
