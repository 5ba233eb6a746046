#pragma once

#include <ostream>

#include "app/Scenario.h"

namespace tabby {

// Plays a scenario in the real scene "Game": starts a round, replaces its
// board, score, relives, preview, tools and experience with the scenario's,
// then makes each move through the pointer, or taps a tool's button, and runs
// frames until the round takes moves again (or dies). Prints one line of JSON
// for the laid-out board (turn 0) and one after each turn:
//
//   {"turn": 1, "press": [2, 1], "release": [3, 1], "state": "Wait", "score": 24,
//    "combos": [{"combo": 1, "mul": 1, "rows": 1, "points": 8}, ...], "rowsRaised": 2,
//    "sounds": ["Audio/moveBlock", ...], "food": 3, "tools": [1, 0, 0], "gems": 60,
//    "rows": ["........", ... row 9 first],
//    "board": [{"kind": 1, "length": 3, "head": [0, 0], "gem": false}, ...],
//    "preview": [{"pos": 0, "length": 1}]}
//
// A tool turn has "tool": N and "used" instead of "press" and "release", and
// when used, the blocks the tool took ("removed") and put down ("added").
// "board" has the scenario's own form, so a printed board can be laid out again.
class ScenarioRun {
public:
    // A turn that has not settled after this much game time is a fault.
    static constexpr double MAX_TURN_SECONDS = 120;

    // Throws std::runtime_error when the round does not start or a turn does not settle.
    static void Run(const Scenario& scenario, std::ostream& out);
};

}  // namespace tabby
