/*
 * Turns a round's record into JSON text and back, refusing text that breaks the board's rules.
 * Loading goes through two stages: small typed readers take each field out of the JSON, or report
 * it through Fault, and Check then tests the assembled record for what the fields must mean
 * together. Saving does not call Check, so a bad record is written without complaint and shows up
 * only when it is loaded. Field names are repeated by hand in the writer and the reader, spelling
 * included, and must change in both.
 */
#include "core/SaveData.h"

#include <cmath>

#include "core/Block.h"
#include "core/GridStateContainer.h"
#include "core/Grids.h"
#include "json/JArray.h"
#include "json/JObject.h"
#include "json/JsonWriter.h"

namespace tabby {

namespace {

constexpr int WIDTH = GridStateContainer::WIDTH;
constexpr int HEIGHT = GridStateContainer::HEIGHT;

// Messages read as one sentence about the saved round, so callers pass only its second half, such
// as "has no score". As it never returns, the code after a call may rely on the tested condition.
[[noreturn]] void Fault(const std::string& what) {
    throw SaveDataError("The saved round " + what);
}

// The member `name` of `parent`, which must be an object; `where` names the
// parent in messages.
JTokenPtr Member(const JToken& parent, std::string_view name, const std::string& where) {
    // An absent member is expected as a none token, so the pointer is tested with IsNone and not
    // against null.
    JTokenPtr member = parent.At(name);
    if (member->IsNone()) {
        Fault("has no " + where + std::string(name));
    }
    return member;
}

std::shared_ptr<JObject> ObjectOf(const JToken& parent, std::string_view name,
                                  const std::string& where) {
    // The `where` text is empty or ends in a space, so a bad localPos of block 3 reads "has a
    // block 3's localPos that is not an object".
    auto object = Member(parent, name, where)->GetObject();
    if (object == nullptr) {
        Fault("has a " + where + std::string(name) + " that is not an object");
    }
    return object;
}

int IntOf(const JToken& parent, std::string_view name, int lowest, int highest,
          const std::string& where) {
    JTokenPtr member = Member(parent, name, where);
    std::optional<double> number = member->IsNumber() ? member->GetDouble() : std::nullopt;
    // The range is tested while the number is still a double, because converting one outside int's
    // range is undefined. A fraction such as 2.5 differs from its truncated value 2 and is
    // refused, while 2.0 passes.
    if (!number || std::trunc(*number) != *number || *number < lowest || *number > highest) {
        Fault("has a " + where + std::string(name) + " that is not a whole number from " +
              std::to_string(lowest) + " to " + std::to_string(highest));
    }
    return static_cast<int>(*number);
}

float FloatOf(const JToken& parent, std::string_view name, const std::string& where) {
    JTokenPtr member = Member(parent, name, where);
    std::optional<double> number = member->IsNumber() ? member->GetDouble() : std::nullopt;
    // Tested after narrowing, since a finite double such as 1e300 is too large for a float.
    if (!number || !std::isfinite(static_cast<float>(*number))) {
        Fault("has a " + where + std::string(name) + " that is not a finite number");
    }
    return static_cast<float>(*number);
}

bool BoolOf(const JToken& parent, std::string_view name, const std::string& where) {
    std::optional<bool> value = Member(parent, name, where)->GetBool();
    if (!value) {
        Fault("has a " + where + std::string(name) + " that is not true or false");
    }
    return *value;
}

template <class T>
void WriteMember(JsonWriter& writer, std::string_view name, T value) {
    writer.WritePropertyName(name);
    writer.Write(value);
}

void WriteBlock(JsonWriter& writer, const BlockData& data) {
    writer.WriteObjectStart();
    WriteMember(writer, "num", data.num);
    WriteMember(writer, "type", data.type);
    WriteMember(writer, "lenght", data.lenght);
    WriteMember(writer, "isGemBlock", data.isGemBlock);
    writer.WritePropertyName("localPos");
    writer.WriteObjectStart();
    WriteMember(writer, "x", data.localPos.x);
    WriteMember(writer, "y", data.localPos.y);
    writer.WriteObjectEnd();
    writer.WriteObjectEnd();
}

// Ranges are checked by Check; here only that each field is a number that fits.
BlockData BlockOf(const JObject& blocks, const std::string& key) {
    const std::string where = "block " + key + "'s ";
    auto block = ObjectOf(blocks, key, "blockDatas ");
    auto pos = ObjectOf(*block, "localPos", where);
    // These reads are constructor arguments, whose order of evaluation C++ leaves open, so a block
    // with two bad fields may be reported for either.
    return BlockData(
        IntOf(*block, "num", INT_MIN, INT_MAX, where),
        IntOf(*block, "type", INT_MIN, INT_MAX, where),
        IntOf(*block, "lenght", INT_MIN, INT_MAX, where),
        Vec2{FloatOf(*pos, "x", where + "localPos "), FloatOf(*pos, "y", where + "localPos ")},
        BoolOf(*block, "isGemBlock", where));
}

void CheckBlocks(const std::map<int, BlockData>& blocks) {
    for (const auto& [num, block] : blocks) {
        const std::string name = "block " + std::to_string(num);
        // The number is stored twice, as map key and as field, and cells refer to the key, so the
        // two must agree.
        if (block.num != num) {
            Fault("keeps " + name + " under the number " + std::to_string(block.num));
        }
        if (block.type < 1 || block.type > Grids::BLOCK_KINDS || block.lenght < 1 ||
            block.lenght > Grids::MAX_LENGTH) {
            Fault("has " + name + " of a kind or length that does not exist");
        }
        if (!std::isfinite(block.localPos.x) || !std::isfinite(block.localPos.y)) {
            Fault("has " + name + " at no finite position");
        }
    }
}

// Each block covers exactly its length of cells in one row, numbered 1, 2, ...
// from its head; free cells name no block and no part.
void CheckCells(const std::map<int, BlockData>& blocks, const std::map<Coord, GridData>& cells) {
    // Looks for each board cell first; with all of them present, a larger count below can only
    // mean extra coordinates.
    for (int x = 0; x < WIDTH; ++x) {
        for (int y = 0; y < HEIGHT; ++y) {
            if (!cells.contains({x, y})) {
                Fault("has no cell " + Coord{x, y}.ToString());
            }
        }
    }
    if (cells.size() != static_cast<size_t>(WIDTH * HEIGHT)) {
        Fault("has cells off the board");
    }
    // Counts the used cells that name each block, to be compared with its length at the end.
    std::map<int, int> covered;
    for (const auto& [coord, cell] : cells) {
        const std::string name = "cell " + coord.ToString();
        if (!cell.isUse) {
            if (cell.ownBlock != -1 || cell.blockPart != 0) {
                Fault("has a free " + name + " that names a block");
            }
            continue;
        }
        auto block = blocks.find(cell.ownBlock);
        if (block == blocks.end()) {
            Fault("has " + name + " naming a block it does not hold");
        }
        int length = block->second.lenght;
        if (cell.blockPart < 1 || cell.blockPart > length || coord.x - cell.blockPart + 1 < 0 ||
            coord.x - cell.blockPart + length > WIDTH) {
            Fault("has " + name + " outside its block");
        }
        // Steps back to the block's first column: part 2 at column 4 puts the head at column 3,
        // and a length of 3 then needs parts 1, 2, 3 at columns 3, 4, 5.
        Coord head{coord.x - cell.blockPart + 1, coord.y};
        for (int part = 1; part <= length; ++part) {
            const GridData& other = cells.at({head.x + part - 1, head.y});
            if (other.ownBlock != cell.ownBlock || other.blockPart != part) {
                Fault("has a block whose cells do not line up at " + name);
            }
        }
        ++covered[cell.ownBlock];
    }
    for (const auto& [num, block] : blocks) {
        // Each used cell has already proved its own run complete, so the count catches what is
        // left: a block with no cells counts 0, and one of length 3 laid down twice counts 6.
        if (covered[num] != block.lenght) {
            Fault("has block " + std::to_string(num) + " without its cells");
        }
    }
}

// The preview fits the bottom row without overlapping itself.
void CheckPreview(const std::vector<TipBar>& tips) {
    std::vector<bool> taken(WIDTH, false);
    for (TipBar bar : tips) {
        // Compared so that no sum can overflow.
        if (bar.pos < 0 || bar.pos >= WIDTH || bar.length < 1 || bar.length > WIDTH - bar.pos) {
            Fault("has a preview block off the bottom row");
        }
        // Marks each column as it is taken: a bar at 0 of length 2 takes columns 0 and 1, so
        // another at 1 is refused. An empty preview passes.
        for (int x = bar.pos; x < bar.pos + bar.length; ++x) {
            if (taken[static_cast<size_t>(x)]) {
                Fault("has preview blocks that overlap");
            }
            taken[static_cast<size_t>(x)] = true;
        }
    }
}

}  // namespace

// Written straight through the writer, member by member in the order a
// loader expects, since the round saves after every turn.
std::string SaveData::ToJsonText() const {
    // A full board's record is about 6 KB; one allocation holds it.
    constexpr size_t FULL_RECORD = 8192;
    std::string text;
    text.reserve(FULL_RECORD);
    JsonWriter writer(text);
    writer.WriteObjectStart();
    WriteMember(writer, "score", score);
    WriteMember(writer, "maxBlockType", maxBlockType);
    WriteMember(writer, "reliveCount", reliveCount);
    writer.WritePropertyName("blockDatas");
    writer.WriteObjectStart();
    for (const auto& [num, data] : blockDatas) {
        writer.WritePropertyName(std::to_string(num));
        WriteBlock(writer, data);
    }
    writer.WriteObjectEnd();
    // Cells are keyed "[x,y]".
    writer.WritePropertyName("gridDatas");
    writer.WriteObjectStart();
    for (const auto& [coord, data] : gridDatas) {
        // The same ToString forms the key here and in FromJsonText, so changing its format would
        // make earlier records unreadable.
        writer.WritePropertyName(coord.ToString());
        writer.WriteObjectStart();
        WriteMember(writer, "isUse", data.isUse);
        WriteMember(writer, "blockPart", data.blockPart);
        WriteMember(writer, "ownBlock", data.ownBlock);
        writer.WriteObjectEnd();
    }
    writer.WriteObjectEnd();
    writer.WritePropertyName("nextTips");
    writer.WriteArrayStart();
    for (TipBar bar : nextTips) {
        writer.WriteObjectStart();
        WriteMember(writer, "pos", bar.pos);
        WriteMember(writer, "length", bar.length);
        writer.WriteObjectEnd();
    }
    writer.WriteArrayEnd();
    writer.WriteObjectEnd();
    return text;
}

SaveData SaveData::FromJsonText(std::string_view text) {
    std::shared_ptr<JObject> root;
    try {
        // Only the parse sits in the try block, so a parser error is turned into a SaveDataError
        // while the faults raised further down pass through with their own messages.
        root = JObject::Parse(text);
    } catch (const std::exception& e) {
        Fault(std::string("is not JSON text: ") + e.what());
    }
    if (root == nullptr) {
        Fault("is not a JSON object");
    }
    SaveData data;
    data.score = IntOf(*root, "score", 0, MAX_SCORE, "");
    // Read with the full int range, because the allowed values are -1 and the plain kinds from 1,
    // and the gap at 0 does not fit a single range; Check decides.
    data.maxBlockType = IntOf(*root, "maxBlockType", INT_MIN, INT_MAX, "");
    data.reliveCount = IntOf(*root, "reliveCount", 0, MAX_RELIVES, "");
    auto blocks = ObjectOf(*root, "blockDatas", "");
    for (const std::string& key : blocks->Keys()) {
        BlockData blockData = BlockOf(*blocks, key);
        // Comparing texts and not numbers also refuses keys such as "03" for block 3.
        if (key != std::to_string(blockData.num)) {
            Fault("keeps block " + std::to_string(blockData.num) + " under the key \"" + key +
                  "\"");
        }
        data.blockDatas.emplace(blockData.num, blockData);
    }
    auto grid = ObjectOf(*root, "gridDatas", "");
    // Walks the board and not the stored keys, so a missing cell is a fault and a key off the
    // board is ignored.
    for (int x = 0; x < WIDTH; ++x) {
        for (int y = 0; y < HEIGHT; ++y) {
            Coord coord{x, y};
            const std::string key = coord.ToString();
            auto cell = ObjectOf(*grid, key, "gridDatas ");
            const std::string where = "cell " + key + "'s ";
            data.gridDatas.emplace(coord,
                                   GridData(BoolOf(*cell, "isUse", where),
                                            IntOf(*cell, "blockPart", INT_MIN, INT_MAX, where),
                                            IntOf(*cell, "ownBlock", INT_MIN, INT_MAX, where)));
        }
    }
    // An older record may have no preview; the round then draws a new one.
    if (JTokenPtr tips = root->At("nextTips"); !tips->IsNone()) {
        auto list = tips->GetArray();
        if (list == nullptr) {
            Fault("has a nextTips that is not an array");
        }
        for (int i = 0; i < list->Count(); ++i) {
            JTokenPtr tip = list->At(i);
            if (!tip->IsObject()) {
                Fault("has a preview block that is not an object");
            }
            data.nextTips.push_back({IntOf(*tip, "pos", INT_MIN, INT_MAX, "preview "),
                                     IntOf(*tip, "length", INT_MIN, INT_MAX, "preview ")});
        }
    }
    data.Check();
    return data;
}

void SaveData::Check() const {
    // No upper test is needed, since MAX_SCORE is the largest int.
    if (score < 0) {
        Fault("has a score below 0");
    }
    if (reliveCount < 0 || reliveCount > MAX_RELIVES) {
        Fault("has a relive count outside 0 to " + std::to_string(MAX_RELIVES));
    }
    // Electric blocks are never the most frequent kind: Tool2 takes plain kinds only.
    if (maxBlockType != -1 && (maxBlockType < 1 || maxBlockType >= Block::ELECTRIC_TYPE)) {
        Fault("has a most frequent kind that is no plain kind");
    }
    // Blocks come first because CheckCells takes their lengths as already known to be from 1 to
    // MAX_LENGTH.
    CheckBlocks(blockDatas);
    CheckCells(blockDatas, gridDatas);
    CheckPreview(nextTips);
}

}  // namespace tabby
