// The rows that rise into the board: planning, the variant that lets nothing
// fall, and placing a planned row.
#include <array>

#include "core/Block.h"
#include "core/Game.h"
#include "core/Grids.h"
#include "core/GridsBlockController.h"
#include "data/ConfigController.h"
#include "data/Lookup.h"
#include "data/Need.h"
#include "engine/base/Random.h"

namespace tabby {

namespace {

constexpr int COLUMNS = GridStateContainer::WIDTH;

// Places blocks of the given lengths, in order, from one end of the row; each
// draw leaves the blocks still to come room to fit.
std::vector<TipBar> Place(const std::vector<int>& lengths) {
    // Works in two passes: the first packs the blocks against one end to find each one's limit,
    // the second draws positions from the last block back to the first. The lengths must add up to
    // no more than COLUMNS, or a draw's range would be reversed.
    int m = static_cast<int>(lengths.size());
    std::vector<int> pos(lengths.size());
    if (Random::Int(0, 1) == 1) {
        // The first block at the right end, later ones to its left.
        std::vector<int> upper(lengths.size());
        for (int i = 0; i < m; ++i) {
            // On a board 8 wide, lengths 3 and 2 give limits 5 and 3. The last block draws from 0
            // to 3; if it lands on 1, the first draws from 3 to 5.
            upper[i] = (i == 0 ? COLUMNS : upper[i - 1]) - lengths[i];
        }
        int d = 0;
        for (int i = m - 1; i >= 0; --i) {
            pos[i] = Random::Int(d, upper[i]);
            d = pos[i] + lengths[i];
        }
    } else {
        // The first block at the left end, later ones to its right.
        std::vector<int> lower(lengths.size());
        for (int i = 0; i < m; ++i) {
            // The mirror case: lengths 3 and 2 on 8 columns give limits 0 and 3. The last block
            // draws from 3 to 6; if it lands on 5, the first draws from 0 to 2.
            lower[i] = i == 0 ? 0 : lower[i - 1] + lengths[i - 1];
        }
        int c = COLUMNS;
        for (int i = m - 1; i >= 0; --i) {
            pos[i] = Random::Int(lower[i], c - lengths[i]);
            c = pos[i];
        }
    }
    std::vector<TipBar> bars;
    for (int i = 0; i < m; ++i) {
        // The bars keep the order of the lengths, so in the first variant they run from right to
        // left.
        bars.push_back({pos[i], lengths[i]});
    }
    return bars;
}

}  // namespace

int Game::CurrentLevel() const {
    return Need<ConfigController>("The round").GetScoreDataByScore(Data.Score).level;
}

std::vector<TipBar> Game::RandonConfig() const {
    const ConfigController& config = Need<ConfigController>("The round");
    int level = CurrentLevel();
    int cells = Lookup(config.levelRowLengthMap, level, "levelRowLengthMap").GetNext();
    const auto& blockLength = Lookup(config.levelBlockLengthMap, level, "levelBlockLengthMap");
    std::vector<int> lengths;
    for (int sum = 0; sum < cells;) {
        // The cap makes the row hit its cell count exactly: 7 cells with draws of 4 and 4 become 4
        // and 3. The loop ends only if the table yields positive lengths.
        int length = std::min(cells - sum, blockLength.GetNext());
        lengths.push_back(length);
        sum += length;
    }
    return Place(lengths);
}

// An empty row 1 counts as held up, whatever the config.
bool Game::HoldsUpRowOne(const std::vector<TipBar>& config) const {
    std::array<bool, COLUMNS> covered{};
    for (TipBar bar : config) {
        for (int x = bar.pos; x < bar.pos + bar.length; ++x) {
            covered[static_cast<size_t>(x)] = true;
        }
    }
    const auto& controller = *grids->blockController;
    for (int x = 0; x < COLUMNS;) {
        const Block* block = controller.GetBlock({x, 1});
        if (block == nullptr) {
            ++x;
            continue;
        }
        bool held = false;
        // One covered cell is enough: a block on columns 2 to 4 is held by a bar that reaches only
        // column 4.
        for (int c = x; c < x + block->Length; ++c) {
            held = held || covered[static_cast<size_t>(c)];
        }
        if (!held) {
            return false;
        }
        // Skipping the whole block keeps x on a block's left end or a free cell, so the loop above
        // never starts in the middle of a block.
        x += block->Length;
    }
    return true;
}

// One single cell under the leftmost cell of every block of row 1.
std::vector<TipBar> Game::RowUnderRowOne() const {
    std::vector<TipBar> bars;
    for (int x = 0; x < COLUMNS;) {
        const Block* block = grids->blockController->GetBlock({x, 1});
        if (block == nullptr) {
            ++x;
            continue;
        }
        // A single cell satisfies the test in HoldsUpRowOne. With row 1 empty, no bar is added and
        // the planned row is empty.
        bars.push_back({x, 1});
        x += block->Length;
    }
    return bars;
}

std::vector<TipBar> Game::RandomConfigNotDown() const {
    // The number of draws is bounded, so a board that random rows rarely fit cannot stall the
    // round; the fallback fits by construction.
    for (int attempt = 0; attempt < MAX_ROW_ATTEMPTS; ++attempt) {
        std::vector<TipBar> config = RandonConfig();
        if (HoldsUpRowOne(config)) {
            return config;
        }
    }
    return RowUnderRowOne();
}

void Game::PutInBase(const std::vector<TipBar>& config) {
    const ConfigController& tables = Need<ConfigController>("The round");
    for (TipBar bar : config) {
        int level = CurrentLevel();
        BlockType kind = Lookup(tables.levelBlockRandomMap, level, "levelBlockRandomMap").GetNext();
        // Electric blocks have the one type 6, while plain ones draw evenly from 1 to 5.
        int type = kind == BlockType::Electric ? 6 : Random::Int(1, 5);
        Block* block = grids->blockController->PutBlcoks(grids->GetBlockPrefab(type, bar.length),
                                                         {bar.pos, 0});
        grids->blockController->RiseIntoBoard(*block);
        // The type test comes first, so an electric block takes no draw from the attribute table
        // and never becomes a gem here.
        if (type <= 5 && Lookup(tables.levelAttributeMap, level, "levelAttributeMap").GetNext() ==
                             BlockAttribute::Gem) {
            block->SetIsGemBlock(true);
        }
    }
    // Raised once for the whole row, after its last block is in, and also for an empty config.
    rowRisen.Invoke();
}

}  // namespace tabby
