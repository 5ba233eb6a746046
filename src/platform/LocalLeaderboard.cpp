/*
 * Holds each board's scores in memory, best first, and mirrors them to one JSON file. Load
 * replaces the memory with the file's content, Report inserts one score and rewrites the whole
 * file, and Scores reads memory only. Load and Report both leave the lists sorted and cut to KEPT.
 */
#include "platform/LocalLeaderboard.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/base/AtomicFile.h"
#include "engine/base/Log.h"
#include "json/JArray.h"
#include "json/JObject.h"

namespace tabby {

void LocalLeaderboard::Load() {
    _boards.clear();
    std::ifstream in(_file);
    if (!in) {
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto root = JObject::OptParse(text.str(), nullptr);
    if (root == nullptr) {
        Log::Error("The leaderboard file " + _file.string() +
                   " is not a JSON object; it starts empty");
        return;
    }
    for (const JTokenPtr& board : *root) {
        auto scores = board->GetArray();
        if (scores == nullptr) {
            continue;
        }
        std::vector<long long>& kept = _boards[board->Name()];
        for (const JTokenPtr& score : scores->Children()) {
            if (std::optional<int64_t> value = score->GetLong()) {
                kept.push_back(*value);
            }
        }
        // The file's own order is not relied on: Report's binary search needs a descending list.
        std::sort(kept.begin(), kept.end(), std::greater<>());
        kept.resize(std::min(kept.size(), KEPT));
    }
}

bool LocalLeaderboard::Report(const std::string& board, const std::string& score) {
    long long value = 0;
    auto [end, error] = std::from_chars(score.data(), score.data() + score.size(), value);
    // The end check refuses trailing text: "12a" parses as 12 but stops before the "a". Empty text
    // and values too big for a long long fail through the error code.
    if (error != std::errc() || end != score.data() + score.size()) {
        Log::Error("Leaderboard " + board + ": the score \"" + score + "\" is no whole number");
        return false;
    }
    std::vector<long long>& kept = _boards[board];
    // An equal score goes after those already there: 70 put into 90, 70, 50 lands at index 2.
    kept.insert(std::upper_bound(kept.begin(), kept.end(), value, std::greater<>()), value);
    // The min keeps a short list from being padded with zeros.
    kept.resize(std::min(kept.size(), KEPT));
    Save();
    return true;
}

std::vector<long long> LocalLeaderboard::Scores(const std::string& board) const {
    auto found = _boards.find(board);
    return found != _boards.end() ? found->second : std::vector<long long>{};
}

void LocalLeaderboard::Save() const {
    auto root = std::make_shared<JObject>();
    for (const auto& [board, scores] : _boards) {
        auto list = std::make_shared<JArray>();
        for (long long score : scores) {
            list->Add(static_cast<int64_t>(score));
        }
        root->Set(board, list);
    }
    if (!AtomicFile::Write(_file, root->ToString())) {
        Log::Error("Could not write the leaderboard file " + _file.string());
    }
}

}  // namespace tabby
