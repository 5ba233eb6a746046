#pragma once

namespace tabby {

// What one finished round adds to the player's statistics.
struct RoundRecord {
    int score = 0;
    // The in-round level the score reached.
    int level = 1;
    int rowsCleared = 0;
    // The most rows one turn cleared.
    int longestCombo = 0;
    int toolsUsed = 0;
    // The local date (YYYYMMDD) of a daily board; 0 for any other round.
    int dailyDate = 0;
};

}  // namespace tabby
