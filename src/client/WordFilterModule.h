#pragma once

#include <optional>
#include <string>
#include <vector>

#include "client/BaseModule.h"
#include "engine/scene/Component.h"

namespace tabby {

// Masks or finds forbidden words in a text, also when their letters are spread
// out with a few other characters between them. The word list is the text
// resource "WordFilter", one word per line, loaded once every module is ready.
// A component of the client's node, so that a list arriving after the client is
// gone is dropped.
class WordFilterModule : public Component, public BaseModule {
public:
    static constexpr const char* TXT_NAME = "WordFilter";

    void Init(Done cb) override { cb(); }
    // Starts loading the word list; Filter finds nothing until it has arrived.
    void Ready() override;
    void Destroy() override {}

    // Looks for every word of the list in `content` (trimmed of white space at
    // both ends first when `bTrim`), case-insensitively; up to `filter_deep` other
    // characters may stand between two letters of a word. With `check_only` it
    // returns at the first word found and `result_str` is the (trimmed) content;
    // otherwise every span a word covers is masked with `replace_str` once per
    // character, and `result_str` is the masked text. Returns whether a word was
    // found. Masks are never matched again, so any `replace_str` ends; an empty
    // one cannot mask and throws std::invalid_argument unless `check_only`.
    bool Filter(const std::string& content, std::string& result_str, int filter_deep,
                bool check_only, bool bTrim, const std::string& replace_str) const;

    // The words once loaded; none before.
    std::optional<std::vector<std::string>> filterWords;
    std::string txtName = TXT_NAME;
};

}  // namespace tabby
