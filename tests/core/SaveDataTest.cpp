/*
 * Checks that SaveData writes exactly the JSON text that a plain tree build gives, and that
 * reading this text back restores the record. Records supplies the boards for both tests: empty,
 * extreme, full and partly filled. EmptyBoard enters the free cells first, then Lay adds a block
 * to blockDatas and marks its cells in gridDatas, which keeps the two maps in step. TreeBuiltText
 * is the reference for the first test; the second compares the members one by one.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/SaveData.h"
#include "json/JArray.h"
#include "json/JObject.h"

namespace tabby {
namespace {

constexpr int WIDTH = 8;
constexpr int HEIGHT = 10;

// The record as a JSON tree makes it, member by member: the text that saved
// rounds have always had, which the direct writer must give byte for byte.
std::string TreeBuiltText(const SaveData& data) {
    JObject root;
    root.Set("score", data.score);
    root.Set("maxBlockType", data.maxBlockType);
    root.Set("reliveCount", data.reliveCount);
    auto blocks = std::make_shared<JObject>();
    for (const auto& [num, block] : data.blockDatas) {
        auto entry = std::make_shared<JObject>();
        entry->Set("num", block.num);
        entry->Set("type", block.type);
        // The key is part of the compared text, so spelling it differently here alone would break
        // the byte-for-byte match.
        entry->Set("lenght", block.lenght);
        entry->Set("isGemBlock", block.isGemBlock);
        auto pos = std::make_shared<JObject>();
        pos->Set("x", block.localPos.x);
        pos->Set("y", block.localPos.y);
        entry->Set("localPos", pos);
        blocks->Set(std::to_string(num), entry);
    }
    root.Set("blockDatas", blocks);
    auto grid = std::make_shared<JObject>();
    for (const auto& [coord, cellData] : data.gridDatas) {
        auto cell = std::make_shared<JObject>();
        cell->Set("isUse", cellData.isUse);
        cell->Set("blockPart", cellData.blockPart);
        cell->Set("ownBlock", cellData.ownBlock);
        grid->Set(coord.ToString(), cell);
    }
    root.Set("gridDatas", grid);
    // Preview bars go into an array in their stored order, while blocks and cells are objects
    // keyed by number and coordinate.
    auto tips = std::make_shared<JArray>();
    for (TipBar bar : data.nextTips) {
        auto tip = std::make_shared<JObject>();
        tip->Set("pos", bar.pos);
        tip->Set("length", bar.length);
        tips->Add(tip);
    }
    root.Set("nextTips", tips);
    return root.ToString();
}

// A record with every cell free, to be filled by Lay.
SaveData EmptyBoard() {
    SaveData data;
    for (int x = 0; x < WIDTH; ++x) {
        for (int y = 0; y < HEIGHT; ++y) {
            // A free cell has part 0 and owner -1. Neither can be mistaken for a laid block, whose
            // parts start at 1 and whose numbers start at 0.
            data.gridDatas[{x, y}] = GridData(false, 0, -1);
        }
    }
    return data;
}

// Lays a block with its head at `head`, placed off its cell by `offset` as a
// block caught mid-animation is.
void Lay(SaveData& data, int type, int length, Coord head, Vec2 offset = {}, bool gem = false) {
    // Numbers run 0, 1, 2 and so on, as no block is ever removed from a record here.
    const int num = static_cast<int>(data.blockDatas.size());
    // The x is the middle of the block, the y that of its row. Head {4, 9} with length 4 gives
    // -420 + 120 * 6 = 300 and -540 + 1080 = 540. Dividing by 2.0f keeps the half cell of odd
    // lengths.
    const Vec2 place{-420.0f + 120.0f * (head.x + length / 2.0f), -540.0f + 120.0f * head.y};
    data.blockDatas[num] = BlockData(num, type, length, place + offset, gem);
    // The caller must keep the block inside the board: a cell past the edge would be added to the
    // map as a new entry, and a taken cell would be overwritten.
    for (int part = 1; part <= length; ++part) {
        data.gridDatas[{head.x + part - 1, head.y}] = GridData(true, part, num);
    }
}

// Rows 0 to `rows` - 1 filled the way rounds leave them: blocks of 1 to 4
// cells with gaps, some gem blocks, positions off by fractions of a pixel.
SaveData PlayedBoard(unsigned seed, int rows, bool full) {
    std::mt19937 random(seed);
    // Gives 0 to n - 1, so n must be at least 1.
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    SaveData data = EmptyBoard();
    data.score = below(100000);
    data.maxBlockType = 1 + below(5);
    data.reliveCount = below(3);
    for (int y = 0; y < rows; ++y) {
        int x = 0;
        while (x < WIDTH) {
            // The cap keeps a block inside the row: at column 6 the length is 1 or 2. The loop
            // ends at column 8, so the cap never falls to 0.
            const int length = 1 + below(std::min(4, WIDTH - x));
            // With full set, no gap is drawn at all. Otherwise about one stretch in three stays
            // empty, and x still moves past it by the drawn length.
            if (full || below(3) != 0) {
                // Offsets reach about 1 sideways and 333 up or down. Dividing by 997 and 3 gives
                // fractions that do not end, which puts the rounding of written numbers to the
                // test.
                Vec2 offset{static_cast<float>(below(2001) - 1000) / 997.0f,
                            static_cast<float>(below(2001) - 1000) / 3.0f};
                Lay(data, 1 + below(6), length, {x, y}, offset, below(5) == 0);
            }
            x += length;
        }
    }
    // Bars start on even columns and are at most 2 long, so they cannot overlap, and one at column
    // 6 ends at the edge.
    for (int x = 0; x < WIDTH; x += 2) {
        if (below(2) == 0) {
            data.nextTips.push_back({x, 1 + below(2)});
        }
    }
    return data;
}

struct RecordCase {
    const char* name;
    SaveData data;
};

std::vector<RecordCase> Records() {
    SaveData extremes = EmptyBoard();
    extremes.score = SaveData::MAX_SCORE;
    extremes.maxBlockType = -1;
    extremes.reliveCount = SaveData::MAX_RELIVES;
    // Adding 1e-7 to 300 is lost in a float, so x stays 300 while y becomes 539.5. The next block
    // lands at x = 3399640, which needs all seven digits that are written.
    Lay(extremes, 6, 4, {4, 9}, {1e-7f, -0.5f}, true);
    Lay(extremes, 5, 1, {0, 0}, {3.4e6f, 0.1f});
    extremes.nextTips = {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}};
    SaveData wholePreview = EmptyBoard();
    wholePreview.nextTips = {{0, 8}};
    std::vector<RecordCase> cases = {
        {"empty board, no preview", EmptyBoard()},
        {"empty board, one long preview block", wholePreview},
        {"extreme numbers, eight preview blocks", extremes},
        {"full board", PlayedBoard(7, HEIGHT, true)},
    };
    // Seeds 1, 2 and 3 fill 4, 6 and 8 of the ten rows.
    for (unsigned seed : {1u, 2u, 3u}) {
        cases.push_back({"played board", PlayedBoard(seed, 2 + static_cast<int>(seed) * 2, false)});
    }
    return cases;
}

TEST(SaveDataTest, WrittenTextIsTheTreeBuiltTextByteForByte) {
    for (const RecordCase& record : Records()) {
        record.data.Check();
        EXPECT_EQ(record.data.ToJsonText(), TreeBuiltText(record.data)) << record.name;
    }
}

TEST(SaveDataTest, WrittenRecordLoadsBackUnchanged) {
    for (const RecordCase& record : Records()) {
        SaveData back = SaveData::FromJsonText(record.data.ToJsonText());
        EXPECT_EQ(back.score, record.data.score) << record.name;
        EXPECT_EQ(back.maxBlockType, record.data.maxBlockType) << record.name;
        EXPECT_EQ(back.reliveCount, record.data.reliveCount) << record.name;
        // Equal sizes, together with finding every number through at below, mean that both maps
        // hold the same blocks. A missing number makes at throw.
        ASSERT_EQ(back.blockDatas.size(), record.data.blockDatas.size()) << record.name;
        for (const auto& [num, block] : record.data.blockDatas) {
            const BlockData& loaded = back.blockDatas.at(num);
            EXPECT_EQ(loaded.type, block.type) << record.name << ", block " << num;
            EXPECT_EQ(loaded.lenght, block.lenght) << record.name << ", block " << num;
            EXPECT_EQ(loaded.isGemBlock, block.isGemBlock) << record.name << ", block " << num;
            // Positions are written to seven significant digits, which can
            // round away the last bits of a float.
            EXPECT_NEAR(loaded.localPos.x, block.localPos.x, std::abs(block.localPos.x) * 1e-6f)
                << record.name << ", block " << num;
            EXPECT_NEAR(loaded.localPos.y, block.localPos.y, std::abs(block.localPos.y) * 1e-6f)
                << record.name << ", block " << num;
        }
        EXPECT_EQ(back.gridDatas, record.data.gridDatas) << record.name;
        EXPECT_EQ(back.nextTips, record.data.nextTips) << record.name;
    }
}

}  // namespace
}  // namespace tabby
