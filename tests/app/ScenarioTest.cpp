#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Program.h"
#include "app/Scenario.h"
#include "json/JArray.h"
#include "json/JToken.h"

namespace tabby::test {
namespace {

std::vector<std::string> Texts(const JTokenPtr& array) {
    std::vector<std::string> texts;
    for (const JTokenPtr& item : *array->AsArray()) {
        texts.push_back(item->AsString());
    }
    return texts;
}

// Moving the cat at (2, 1) over the gap drops it in; the electric block then
// strikes the row above, the long block falls and fills row 0 again.
TEST(ScenarioTest, TwoPassComboRaisesTwoRows) {
    ProgramResult run = RunProgram({"--scenario", TABBY_TEST_DIR "/scenarios/two_pass_combo.json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 2u) << run.out;

    JTokenPtr laidOut = JToken::Parse(lines[0]);
    EXPECT_EQ(laidOut->At("turn")->AsInt(), 0);
    EXPECT_EQ(Texts(laidOut->At("rows"))[9], "111.6622");
    EXPECT_EQ(laidOut->At("board")->Count(), 11);

    JTokenPtr turn = JToken::Parse(lines[1]);
    EXPECT_EQ(turn->At("state")->AsString(), "Wait");
    EXPECT_EQ(turn->At("score")->AsInt(), 8 + 16);
    EXPECT_EQ(
        turn->At("combos")->ToString(),
        R"([{"combo":1,"mul":1,"rows":1,"points":8},{"combo":2,"mul":2,"rows":1,"points":16}])");
    EXPECT_EQ(turn->At("rowsRaised")->AsInt(), 2);
    std::vector<std::string> sounds = Texts(turn->At("sounds"));
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.front(), "Audio/moveBlock");
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Audio/flashMerge"), 1);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Audio/merge"), 1);
    // Both full rows were row 0: the three cats stacked in column 7 were never in one.
    int stack = 0;
    for (const std::string& row : Texts(turn->At("rows"))) {
        stack += row[7] == '5' ? 1 : 0;
    }
    EXPECT_EQ(stack, 3);
}

TEST(ScenarioTest, MoveInTheStartingColumnIsATurnWithoutEffect) {
    std::string file = (Paths::DataDir() / "still.json").string();
    std::ofstream(file) << R"({"board": [{"kind": 2, "length": 3, "head": [1, 0]}],
        "preview": [{"pos": 7, "length": 1}], "turns": [{"press": [2, 0], "release": [2, 0]}]})";
    ProgramResult run = RunProgram({"--scenario", file});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 2u);
    JTokenPtr turn = JToken::Parse(lines[1]);
    EXPECT_EQ(turn->At("rowsRaised")->AsInt(), 0);
    EXPECT_EQ(turn->At("combos")->Count(), 0);
    EXPECT_EQ(Texts(turn->At("sounds")), std::vector<std::string>{"Audio/moveBlock"});
    EXPECT_EQ(Texts(turn->At("rows"))[9], ".222....");
}

TEST(ScenarioTest, BadFilesNameWhatIsWrong) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {R"({"board": [)", "s.json: not valid JSON: "},
        {R"([1, 2])", "s.json: expected a JSON object"},
        {R"({"turns": []})", "s.json: board: missing"},
        {R"({"board": {}, "turns": []})", "s.json: board: expected an array"},
        {R"({"board": [{"kind": 7, "length": 1, "head": [0, 0]}], "turns": []})",
         "s.json: board[0].kind: expected a whole number from 1 to 6"},
        {R"({"board": [{"kind": 1, "length": 2.5, "head": [0, 0]}], "turns": []})",
         "s.json: board[0].length: expected a whole number from 1 to 4"},
        {R"({"board": [{"kind": 1, "length": 1, "head": [0, 9]}], "turns": []})",
         "s.json: board[0].head: expected [x, y] with x from 0 to 7 and y from 0 to 8"},
        {R"({"board": [{"kind": 1, "length": 3, "head": [6, 0]}], "turns": []})",
         "s.json: board[0].length: expected a block that ends in column 7 or before (it starts in "
         "column 6)"},
        {R"({"board": [{"kind": 1, "length": 3, "head": [0, 0]}, {"kind": 2, "length": 1, "head": [2, 0]}],
             "turns": []})",
         "s.json: board[1]: covers [2,0], which s.json: board[0] already covers"},
        {R"({"board": [{"kind": 6, "length": 1, "head": [0, 0], "gem": true}], "turns": []})",
         "s.json: board[0].gem: expected false: the electric block (kind 6) carries no gem"},
        {R"({"board": [{"kind": 1, "length": 1, "head": [0, 0], "colour": 1}], "turns": []})",
         "s.json: board[0].colour: unknown member (known: kind, length, head, gem)"},
        {R"({"board": [], "preview": [], "turns": []})",
         "s.json: preview: expected at least one block"},
        {R"({"board": [], "relives": 3, "turns": []})",
         "s.json: relives: expected a whole number from 0 to 2"},
        {R"({"board": [], "turns": [{"press": [8, 0], "release": [0, 0]}]})",
         "s.json: turns[0].press: expected [x, y] with x from 0 to 7 and y from 0 to 9"},
        {R"({"board": [], "turns": [{"press": [1, 0]}]})", "s.json: turns[0].release: missing"},
        {R"({"board": [], "turns": [{"press": [1, 0], "release": [2, 0]}, {"tool": 2}]})",
         "s.json: turns[1].tool: tools are not available yet"},
        {R"({"board": [], "turns": [{"tool": 4}]})",
         "s.json: turns[0].tool: expected a whole number from 1 to 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            Scenario::Parse(c.text, "s.json");
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

TEST(ScenarioTest, ProgramReportsABadFileAndPrintsNothing) {
    std::string file = (Paths::DataDir() / "bad.json").string();
    std::ofstream(file) << R"({"board": [], "turns": [{"tool": 1}]})";
    ProgramResult run = RunProgram({"--scenario", file});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(file + ": turns[0].tool: tools are not available yet"),
              std::string::npos)
        << run.err;

    ProgramResult missing = RunProgram({"--scenario", file + ".none"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find(file + ".none: cannot read the scenario"), std::string::npos)
        << missing.err;
}

TEST(ScenarioTest, ReadsEveryMember) {
    Scenario scenario = Scenario::Parse(R"({"seed": 7, "score": 120, "relives": 1,
        "board": [{"kind": 3, "length": 2, "head": [5, 4], "gem": true}],
        "preview": [{"pos": 1, "length": 4}], "turns": [{"press": [5, 4], "release": [6, 4]}]})",
                                        "s.json");
    EXPECT_EQ(scenario.seed, 7u);
    EXPECT_EQ(scenario.score, 120);
    EXPECT_EQ(scenario.relives, 1);
    ASSERT_EQ(scenario.board.size(), 1u);
    EXPECT_EQ(scenario.board[0].kind, 3);
    EXPECT_EQ(scenario.board[0].length, 2);
    EXPECT_EQ(scenario.board[0].head, (Coord{5, 4}));
    EXPECT_TRUE(scenario.board[0].gem);
    EXPECT_EQ(scenario.preview, (std::vector<TipBar>{{1, 4}}));
    ASSERT_EQ(scenario.turns.size(), 1u);
    EXPECT_EQ(scenario.turns[0].press, (Coord{5, 4}));
    EXPECT_EQ(scenario.turns[0].release, (Coord{6, 4}));
}

}  // namespace
}  // namespace tabby::test
