#pragma once

namespace tabby {

// A level and how much of it is covered (0 to 1).
struct ScoreData {
    int level = 0;
    float progress = 0;

    ScoreData() = default;
    ScoreData(int level_, float progress_) : level(level_), progress(progress_) {}
    friend bool operator==(const ScoreData&, const ScoreData&) = default;
};

}  // namespace tabby
