#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "engine/base/Log.h"

namespace tabby {

// What the log got since the watch was made.
class LogWatch {
public:
    LogWatch() : _start(All().size()) {}

    std::string Text() const { return All().substr(_start); }
    // How often `text` was logged.
    int Count(const std::string& text) const {
        std::string log = Text();
        int count = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) {
            ++count;
        }
        return count;
    }

private:
    static std::string All() {
        std::ifstream log(Log::FilePath());
        std::stringstream text;
        text << log.rdbuf();
        return text.str();
    }

    size_t _start;
};

}  // namespace tabby
