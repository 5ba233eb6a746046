/*
 * Reloads the whole dialog from the profile on each enable: first the counts, then the chart,
 * scaled so that the best recent score fills it.
 */
#include "ui/dialogs/StatsDialog.h"

#include <algorithm>
#include <string>

#include "data/Need.h"
#include "data/PublicDataController.h"
#include "engine/scene/Node.h"
#include "engine/text/Format.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace tabby {

namespace {

// A bar for a score of 0 still shows where its round stands.
constexpr float MIN_BAR = 6;

void Show(Text* text, long long value) {
    text->SetContent(Format("{0:N0}", value));
}

}  // namespace

void StatsDialog::Refresh() {
    const PublicDataController& profile = Need<PublicDataController>("The statistics dialog");
    const PlayStats& stats = profile.Stats();
    Show(rounds, stats.rounds);
    // The profile's best counts the rounds from before the statistics too.
    Show(best, std::max(stats.bestScore, profile.bestScore.Value()));
    Show(average, stats.AverageScore());
    Show(level, stats.bestLevel);
    Show(rows, stats.rowsCleared);
    Show(combo, stats.longestCombo);
    Show(tools, stats.toolsUsed);
    Show(gemsEarned, stats.gemsEarned);
    Show(gemsSpent, stats.gemsSpent);

    const std::vector<int>& scores = stats.recentScores;
    // max_element on an empty list would give end(), which must not be dereferenced.
    int top = scores.empty() ? 0 : *std::max_element(scores.begin(), scores.end());
    noRounds->SetActive(scores.empty());
    // Runs over the bars, not the scores, so that spare bars are hidden too.
    for (size_t i = 0; i < bars.size(); ++i) {
        bool shown = i < scores.size();
        Node* bar = bars[i]->GetNode();
        bar->SetActive(shown);
        if (!shown) {
            continue;
        }
        // A top of 0 is caught here, as 0/0 would give NaN. With a top of 500 and a chart 200
        // high, 250 makes 100, while 5 makes 2 and is raised to MIN_BAR, 6.
        float share = top == 0 ? 0 : static_cast<float>(scores[i]) / static_cast<float>(top);
        float height = std::max(MIN_BAR, share * chartHeight);
        bar->SetSize({bar->Size().x, height});
    }
    chartTop->GetNode()->SetActive(!scores.empty());
    Show(chartTop, top);
}

}  // namespace tabby
