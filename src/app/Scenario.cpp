/*
 * Turns scenario text into a checked Scenario, and stops at the first member that breaks a rule.
 * Load reads the file whole and hands it to Parse, which walks the members through JsonFields and
 * passes each block and turn to a helper that checks its ranges. Blocks also go through a RowCells
 * table shared by the whole board, so overlaps show up while reading and not when the round is
 * laid out. Optional members that are absent keep the defaults of the Scenario fields.
 */
#include "app/Scenario.h"

#include <array>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "app/JsonFields.h"
#include "core/GridStateContainer.h"
#include "json/JArray.h"

namespace tabby {

namespace {

constexpr int WIDTH = GridStateContainer::WIDTH;
constexpr int HEIGHT = GridStateContainer::HEIGHT;
constexpr int TOP_ROW = GridStateContainer::TOP_ROW;
constexpr int MAX_RELIVES = 2;
// 2^53: up to here a double holds every whole number exactly.
constexpr std::int64_t MAX_SEED = std::int64_t{1} << 53;

// [x, y] within the board, rows up to `topRow`.
Coord Cell(const JsonFields& fields, const std::string& member, int topRow) {
    auto cell = fields.Array(member);
    std::string expected = "[x, y] with x from 0 to " + std::to_string(WIDTH - 1) +
                           " and y from 0 to " + std::to_string(topRow);
    // The count is checked first, so the loop below reads just the two values that are there.
    if (cell->Count() != 2) {
        fields.Fail(member, expected);
    }
    std::array<int, 2> values{};
    for (int i = 0; i < 2; ++i) {
        JTokenPtr value = cell->At(i);
        // A number with a fraction is refused, not rounded: 2.5 becomes 2 as an int, and the two
        // differ.
        if (!value->IsNumber() || value->AsDouble() != static_cast<double>(value->AsInt())) {
            fields.Fail(member, expected);
        }
        values[static_cast<size_t>(i)] = value->AsInt();
    }
    Coord coord{values[0], values[1]};
    if (coord.x < 0 || coord.x >= WIDTH || coord.y < 0 || coord.y > topRow) {
        fields.Fail(member, expected);
    }
    return coord;
}

// Marks the cells of a span in one row, failing on a cell already taken.
class RowCells {
public:
    void Take(const JsonFields& item, int x, int y, int length) {
        // This has to come before the cells are marked. With 8 columns, x 5 and length 3 give 8
        // and fit in columns 5 to 7; x 6 would give 9, and its last cell would land on column 0 of
        // the row above.
        if (x + length > WIDTH) {
            item.Fail("length", "a block that ends in column 7 or before (it starts in column " +
                                    std::to_string(x) + ")");
        }
        for (int k = 0; k < length; ++k) {
            // An empty string means a free cell. A taken one holds the place of its item in the
            // file, so the error can name both blocks.
            std::string& owner = _owner[static_cast<size_t>(x + k + WIDTH * y)];
            if (!owner.empty()) {
                throw std::runtime_error(item.Where() + ": covers " + Coord{x + k, y}.ToString() +
                                         ", which " + owner + " already covers");
            }
            owner = item.Where();
        }
    }

private:
    std::array<std::string, WIDTH * HEIGHT> _owner;
};

// Kind, length and head are checked before the cells are taken, so RowCells gets a row inside its
// table.
Scenario::BlockSpec ReadBlock(const JsonFields& item, RowCells& cells) {
    item.AllowOnly({"kind", "length", "head", "gem"});
    Scenario::BlockSpec block;
    block.kind = static_cast<int>(item.Whole("kind", 1, 6));
    block.length = static_cast<int>(item.Whole("length", 1, 4));
    block.head = Cell(item, "head", TOP_ROW - 1);
    block.gem = item.Has("gem") && item.Bool("gem");
    if (block.gem && block.kind == 6) {
        item.Fail("gem", "false: the electric block (kind 6) carries no gem");
    }
    cells.Take(item, block.head.x, block.head.y, block.length);
    return block;
}

// A turn is either a tool use or a move. The allowed members differ per form, so one that mixes
// "tool" with "press" is refused.
Scenario::Turn ReadTurn(const JsonFields& item) {
    if (item.Has("tool")) {
        item.AllowOnly({"tool"});
        return {Coord::Invalid, Coord::Invalid, static_cast<int>(item.Whole("tool", 1, 3))};
    }
    item.AllowOnly({"press", "release"});
    // Unlike a block's head, these cells may lie in the top row. Leaving `tool` out keeps it 0,
    // which marks a move.
    return {Cell(item, "press", TOP_ROW), Cell(item, "release", TOP_ROW)};
}

}  // namespace

Scenario Scenario::Parse(const std::string& text, const std::string& source) {
    JsonFields top = JsonFields::Parse(text, source);
    top.AllowOnly({"seed", "board", "score", "relives", "preview", "tools", "exp", "turns"});
    Scenario scenario;
    if (top.Has("seed")) {
        scenario.seed = static_cast<std::uint64_t>(top.Whole("seed", 0, MAX_SEED));
    }
    RowCells cells;
    int blocks = top.Array("board")->Count();
    for (int i = 0; i < blocks; ++i) {
        scenario.board.push_back(ReadBlock(top.Element("board", i), cells));
    }
    if (top.Has("score")) {
        scenario.score = static_cast<int>(top.Whole("score", 0, INT32_MAX));
    }
    if (top.Has("relives")) {
        scenario.relives = static_cast<int>(top.Whole("relives", 0, MAX_RELIVES));
    }
    if (top.Has("preview")) {
        // The preview is a single row, so its bars get a table of their own, all in row 0, and
        // cannot clash with the board.
        RowCells row;
        int bars = top.Array("preview")->Count();
        // ScenarioRun takes an empty preview to mean the round's own row, so an empty list in the
        // file is refused.
        if (bars == 0) {
            top.Fail("preview", "at least one block");
        }
        for (int i = 0; i < bars; ++i) {
            JsonFields item = top.Element("preview", i);
            item.AllowOnly({"pos", "length"});
            TipBar bar{static_cast<int>(item.Whole("pos", 0, WIDTH - 1)),
                       static_cast<int>(item.Whole("length", 1, 4))};
            row.Take(item, bar.pos, 0, bar.length);
            scenario.preview.push_back(bar);
        }
    }
    if (top.Has("tools")) {
        auto counts = top.Array("tools");
        const std::string expected = "[tool1, tool2, tool3]: three whole numbers from 0";
        if (counts->Count() != 3) {
            top.Fail("tools", expected);
        }
        std::array<int, 3> tools{};
        for (int i = 0; i < 3; ++i) {
            JTokenPtr count = counts->At(i);
            // -1 stands for a value that is no number and fails the range check. That check is
            // written negated so that NaN fails too, and it runs before the cast to int.
            double number = count->IsNumber() ? count->AsDouble() : -1;
            if (!(number >= 0 && number <= INT32_MAX) || number != std::floor(number)) {
                top.Fail("tools", expected);
            }
            tools[static_cast<size_t>(i)] = static_cast<int>(number);
        }
        // Set only when the member is present: [0, 0, 0] empties the tools, while no member leaves
        // the profile alone.
        scenario.tools = tools;
    }
    if (top.Has("exp")) {
        scenario.exp = static_cast<int>(top.Whole("exp", 0, INT32_MAX));
    }
    int turns = top.Array("turns")->Count();
    for (int i = 0; i < turns; ++i) {
        scenario.turns.push_back(ReadTurn(top.Element("turns", i)));
    }
    return scenario;
}

Scenario Scenario::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error(file.string() + ": cannot read the scenario");
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

}  // namespace tabby
