#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tabby {

// The desktop's leaderboards: the best scores of each board, kept in a JSON file
// {"<board>": [score, ...]} in the data directory. A file that cannot be read
// counts as no scores and is logged; it is replaced at the next report.
class LocalLeaderboard {
public:
    static constexpr const char* FILE_NAME = "leaderboard.json";
    static constexpr std::size_t KEPT = 10;

    explicit LocalLeaderboard(std::filesystem::path file) : _file(std::move(file)) {}

    // Reads the file again.
    void Load();
    // Adds a score given as decimal text; false (and nothing kept) for other text.
    bool Report(const std::string& board, const std::string& score);
    // Best first, at most KEPT.
    std::vector<long long> Scores(const std::string& board) const;

private:
    void Save() const;

    std::filesystem::path _file;
    std::map<std::string, std::vector<long long>> _boards;
};

}  // namespace tabby
