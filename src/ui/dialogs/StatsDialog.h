#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace tabby {

class Image;
class Node;
class Text;

// The statistics dialog of the popup "Stats": the player's counts over every
// round, and a chart of the latest rounds' scores, read from the profile
// whenever it is shown.
class StatsDialog : public Component {
public:
    // --- Scene-assigned ----------------------------------------------------
    Text* rounds = nullptr;
    Text* best = nullptr;
    Text* average = nullptr;
    Text* level = nullptr;
    Text* rows = nullptr;
    Text* combo = nullptr;
    Text* tools = nullptr;
    Text* gemsEarned = nullptr;
    Text* gemsSpent = nullptr;
    // One bar per kept round, oldest on the left, as tall as the chart for
    // the best of them; bars beyond the rounds played are hidden.
    std::vector<Image*> bars;
    float chartHeight = 0;
    // The score that a full bar stands for: the best of the kept rounds.
    Text* chartTop = nullptr;
    // Shown instead of the chart before the first round.
    Node* noRounds = nullptr;

    void Refresh();

protected:
    void OnEnable() override { Refresh(); }
};

}  // namespace tabby
