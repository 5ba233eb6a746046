/*
 * Runs scenario files through the program with --scenario and checks what it prints: one JSON
 * object per line, first the laid-out board, then one line for each turn. Other tests call
 * Scenario::Parse directly to check the members it reads and the messages it throws. PlayScenario
 * and Texts turn the printed lines into values the tests can index. In a "rows" array the last
 * text, index 9, is board row 0, and the character at index x is the kind in column x, or a dot
 * for an empty cell.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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

// Keeps the order of the array, so an index into the result is the index in the JSON. Rows and
// sounds are both read this way.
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
    // One line for the laid-out board and one for the single turn. An ASSERT, because both lines
    // are indexed below.
    ASSERT_EQ(lines.size(), 2u) << run.out;

    JTokenPtr laidOut = JToken::Parse(lines[0]);
    EXPECT_EQ(laidOut->At("turn")->AsInt(), 0);
    // Columns 0 to 2 hold kind 1, column 3 is the gap, columns 4 and 5 the electric kind 6,
    // columns 6 and 7 kind 2. The text shows kinds only, not where one block ends and the next
    // begins.
    EXPECT_EQ(Texts(laidOut->At("rows"))[9], "111.6622");
    EXPECT_EQ(laidOut->At("board")->Count(), 11);

    JTokenPtr turn = JToken::Parse(lines[1]);
    EXPECT_EQ(turn->At("state")->AsString(), "Wait");
    // The sum of the points in "combos" below: 8 for the row at mul 1 and 16 for the row at mul 2,
    // so 24.
    EXPECT_EQ(turn->At("score")->AsInt(), 8 + 16);
    EXPECT_EQ(
        turn->At("combos")->ToString(),
        R"([{"combo":1,"mul":1,"rows":1,"points":8},{"combo":2,"mul":2,"rows":1,"points":16}])");
    EXPECT_EQ(turn->At("rowsRaised")->AsInt(), 2);
    std::vector<std::string> sounds = Texts(turn->At("sounds"));
    // front() on an empty vector is undefined, so the test has to stop here if no sound was
    // played.
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.front(), "Audio/moveBlock");
    // Two rows are cleared in the turn, yet each of these two sounds is played once.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Audio/flashMerge"), 1);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Audio/merge"), 1);
    // Both full rows were row 0: the three cats stacked in column 7 were never in one.
    int stack = 0;
    for (const std::string& row : Texts(turn->At("rows"))) {
        // Index 7 is the last column. Each row adds at most one, so a stack of three cats counts 3
        // whatever rows it has been raised to.
        stack += row[7] == '5' ? 1 : 0;
    }
    EXPECT_EQ(stack, 3);
}

// The block covers columns 1 to 3, and press and release are both its middle cell (2, 0), so it is
// moved by zero columns. The turn is still played and printed.
TEST(ScenarioTest, MoveInTheStartingColumnIsATurnWithoutEffect) {
    std::string file = (Paths::DataDir() / "still.json").string();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the program reads it.
    std::ofstream(file) << R"({"board": [{"kind": 2, "length": 3, "head": [1, 0]}],
        "preview": [{"pos": 7, "length": 1}], "turns": [{"press": [2, 0], "release": [2, 0]}]})";
    ProgramResult run = RunProgram({"--scenario", file});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 2u);
    JTokenPtr turn = JToken::Parse(lines[1]);
    EXPECT_EQ(turn->At("rowsRaised")->AsInt(), 0);
    EXPECT_EQ(turn->At("combos")->Count(), 0);
    // Compares the whole list, so a merge sound after the move would fail the test too.
    EXPECT_EQ(Texts(turn->At("sounds")), std::vector<std::string>{"Audio/moveBlock"});
    // The block is still in row 0 and in columns 1 to 3: no row came up from below and nothing
    // shifted it sideways.
    EXPECT_EQ(Texts(turn->At("rows"))[9], ".222....");
}

// Each message names the source, then the path to the member, then what was expected there. Parse
// is called directly, so no board is played.
TEST(ScenarioTest, BadFilesNameWhatIsWrong) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Some cases sit just past a limit: a block of length 3 from column 6 would cover columns 6, 7
    // and 8, and one from column 0 covers 0 to 2, so a second head at (2, 0) collides. The number
    // 18446744073709551616 is 2^64, one more than an unsigned 64-bit integer holds, and 1e400 is
    // beyond a double. A head may have y up to 8, but a press up to 9.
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
        {R"({"board": [], "turns": [{"tool": 2, "press": [1, 0]}]})",
         "s.json: turns[0].press: unknown member (known: tool)"},
        {R"({"board": [], "tools": [1, 0], "turns": []})",
         "s.json: tools: expected [tool1, tool2, tool3]: three whole numbers from 0"},
        {R"({"board": [], "tools": [1, -1, 0], "turns": []})",
         "s.json: tools: expected [tool1, tool2, tool3]: three whole numbers from 0"},
        {R"({"board": [], "exp": 1.5, "turns": []})",
         "s.json: exp: expected a whole number from 0 to 2147483647"},
        {R"({"board": [], "turns": [{"tool": 4}]})",
         "s.json: turns[0].tool: expected a whole number from 1 to 3"},
        // Numbers the JSON reader would take for 0, and nesting beyond any scenario.
        {R"({"board": [], "score": 1e400, "turns": []})",
         "s.json: the number 1e400 (line 1) is out of range"},
        {R"({"board": [], "seed": 18446744073709551616, "turns": []})",
         "s.json: the number 18446744073709551616 (line 1) is out of range"},
        {R"({"board": [], "turns": [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]})",
         "s.json: nests deeper than 32 levels (line 1)"},
    };
    for (const Case& c : cases) {
        // All cases share the checks below, so the trace adds the JSON text to a failure to tell
        // which one it was.
        SCOPED_TRACE(c.text);
        try {
            Scenario::Parse(c.text, "s.json");
            // Reached only if Parse returned without throwing, which means a bad text was
            // accepted.
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            // rfind with position 0 can match only at the start, so this is a prefix test. It
            // leaves room for the JSON reader's own details after "not valid JSON: ".
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

// The board is valid and only the turn is wrong, yet not even the laid-out board is printed: the
// error has to be found before any output.
TEST(ScenarioTest, ProgramReportsABadFileAndPrintsNothing) {
    std::string file = (Paths::DataDir() / "bad.json").string();
    std::ofstream(file) << R"({"board": [], "turns": [{"tool": 0}]})";
    ProgramResult run = RunProgram({"--scenario", file});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    // The path given on the command line takes the place that "s.json" has in the Parse tests. The
    // text is searched for anywhere in the error output, so other output around it does no harm.
    EXPECT_NE(run.err.find(file + ": turns[0].tool: expected a whole number from 1 to 3"),
              std::string::npos)
        << run.err;

    // No file has this name, so the program fails on reading, with a message of its own and the
    // same exit code.
    ProgramResult missing = RunProgram({"--scenario", file + ".none"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find(file + ".none: cannot read the scenario"), std::string::npos)
        << missing.err;
}

// The numbers within a pair or list differ, so members read in the wrong order would show: preview
// {1, 4}, tools {2, 0, 5}, head (5, 4).
TEST(ScenarioTest, ReadsEveryMember) {
    Scenario scenario = Scenario::Parse(R"({"seed": 7, "score": 120, "relives": 1,
        "board": [{"kind": 3, "length": 2, "head": [5, 4], "gem": true}],
        "preview": [{"pos": 1, "length": 4}], "tools": [2, 0, 5], "exp": 12,
        "turns": [{"press": [5, 4], "release": [6, 4]}, {"tool": 3}]})",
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
    EXPECT_EQ(scenario.tools, (std::array<int, 3>{2, 0, 5}));
    EXPECT_EQ(scenario.exp, 12);
    ASSERT_EQ(scenario.turns.size(), 2u);
    EXPECT_EQ(scenario.turns[0].press, (Coord{5, 4}));
    EXPECT_EQ(scenario.turns[0].release, (Coord{6, 4}));
    // A turn without "tool" reads as tool 0, which marks it as a move. That is why a file may only
    // name tools 1 to 3.
    EXPECT_EQ(scenario.turns[0].tool, 0);
    EXPECT_EQ(scenario.turns[1].tool, 3);
}

// The lines of a scenario in the test folder; each must be a JSON object.
std::vector<JTokenPtr> PlayScenario(const std::string& name) {
    ProgramResult run =
        RunProgram({"--scenario", std::string(TABBY_TEST_DIR "/scenarios/") + name});
    // An ASSERT cannot be used here, because it returns without a value. The callers therefore
    // check the number of lines themselves before they index them.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::vector<JTokenPtr> lines;
    for (const std::string& line : Lines(run.out)) {
        lines.push_back(JToken::Parse(line));
    }
    return lines;
}

// The lightning takes the lone cat with its gem; the second use finds no tool left.
TEST(ScenarioTest, LightningTakesTheLoneBlockAndIsSpent) {
    std::vector<JTokenPtr> lines = PlayScenario("tool1_lightning.json");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]->At("tools")->ToString(), "[1,0,0]");
    // The count before the first use. Later counts are checked against it, so the test does not
    // depend on what the player starts with.
    int gems = lines[0]->At("gems")->AsInt();

    const JTokenPtr& used = lines[1];
    EXPECT_EQ(used->At("tool")->AsInt(), 1);
    EXPECT_TRUE(used->At("used")->AsBool());
    // Compared as text, so the order of the members counts as well as their values.
    EXPECT_EQ(used->At("removed")->ToString(),
              R"([{"kind":3,"length":2,"head":[4,0],"gem":true}])");
    EXPECT_EQ(used->At("tools")->ToString(), "[0,0,0]");
    EXPECT_EQ(used->At("gems")->AsInt(), gems + 2);
    EXPECT_EQ(Texts(used->At("sounds")).front(), "Audio/tool1");
    EXPECT_EQ(used->At("state")->AsString(), "Wait");

    // A refused use still prints a line of its own, so the line count stays one more than the
    // number of turns.
    const JTokenPtr& refused = lines[2];
    EXPECT_FALSE(refused->At("used")->AsBool());
    // Nothing was removed, and "removed" reads as none rather than as an empty array.
    EXPECT_TRUE(refused->At("removed")->IsNone());
    EXPECT_EQ(refused->At("rowsRaised")->AsInt(), 0);
    EXPECT_EQ(refused->At("rows")->ToString(), used->At("rows")->ToString());
}

// Kinds 2 and 4 have three cats each; kind 4 covers 7 cells to kind 2's 6.
TEST(ScenarioTest, FoodTakesTheKindWithMoreCellsAndNoRowRises) {
    std::vector<JTokenPtr> lines = PlayScenario("tool2_food.json");
    ASSERT_EQ(lines.size(), 2u);
    // The kind the tool would take now. Once kind 4 is gone, the same member names kind 2 below.
    EXPECT_EQ(lines[0]->At("food")->AsInt(), 4);
    const JTokenPtr& turn = lines[1];
    EXPECT_TRUE(turn->At("used")->AsBool());
    EXPECT_EQ(turn->At("removed")->Count(), 3);
    for (const JTokenPtr& block : *turn->At("removed")->AsArray()) {
        EXPECT_EQ(block->At("kind")->AsInt(), 4);
    }
    EXPECT_EQ(turn->At("rowsRaised")->AsInt(), 0);
    EXPECT_EQ(turn->At("tools")->ToString(), "[0,0,0]");
    EXPECT_EQ(turn->At("gems")->AsInt(), lines[0]->At("gems")->AsInt() + 2);
    EXPECT_EQ(turn->At("food")->AsInt(), 2);
    std::vector<std::string> rows = Texts(turn->At("rows"));
    // Columns 0 to 3 and 5 to 6 hold all 6 cells of kind 2. Column 4 is empty, so the row is not
    // full and stays.
    EXPECT_EQ(rows[9], "2222.225");
    EXPECT_EQ(rows[8], ".......6");
}

// The bell splits the plain blocks of 4 and 3 cells and leaves the electric
// one of 4; the second ring, with only blocks of 2 left, halves them.
TEST(ScenarioTest, BellSplitsTheLongestPlainBlocksKeepingTheirGems) {
    std::vector<JTokenPtr> lines = PlayScenario("tool3_bell.json");
    ASSERT_EQ(lines.size(), 3u);
    const JTokenPtr& first = lines[1];
    EXPECT_TRUE(first->At("used")->AsBool());
    EXPECT_EQ(first->At("removed")->ToString(),
              R"([{"kind":1,"length":4,"head":[0,0],"gem":true},)"
              R"({"kind":2,"length":3,"head":[4,0],"gem":false}])");
    int cells = 0;
    for (const JTokenPtr& piece : *first->At("added")->AsArray()) {
        int length = piece->At("length")->AsInt();
        EXPECT_TRUE(length == 1 || length == 2);
        // Of the two blocks split, only the one of kind 1 had a gem. Each of its pieces carries
        // one, and no piece of kind 2 does.
        EXPECT_EQ(piece->At("gem")->AsBool(), piece->At("kind")->AsInt() == 1);
        cells += length;
    }
    // The pieces have to cover what was removed: 4 + 3 cells.
    EXPECT_EQ(cells, 7);
    // The same cells, the same kinds: only the blocks changed.
    EXPECT_EQ(first->At("rows")->ToString(), lines[0]->At("rows")->ToString());
    // Splitting a block collects nothing, although the number of blocks with a gem may grow.
    EXPECT_EQ(first->At("gems")->AsInt(), lines[0]->At("gems")->AsInt());
    // The third number counts the bells: one is left here and none after the second ring.
    EXPECT_EQ(first->At("tools")->ToString(), "[0,0,1]");

    const JTokenPtr& second = lines[2];
    EXPECT_EQ(second->At("removed")->ToString(),
              R"([{"kind":3,"length":2,"head":[0,1],"gem":false}])");
    // One block of 2 cells gives two pieces.
    EXPECT_EQ(second->At("added")->Count(), 2);
    EXPECT_EQ(second->At("tools")->ToString(), "[0,0,0]");
}

}  // namespace
}  // namespace tabby::test
