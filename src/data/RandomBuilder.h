#pragma once

#include <map>
#include <utility>
#include <vector>

#include "data/GameError.h"
#include "engine/base/Random.h"

namespace tabby {

// Picks one of a few candidates with a chance proportional to its weight.
// Candidates lie on an integer axis in the order given, each owning as many
// points as its weight; weight 0 owns none and is never picked. Immutable.
template <class T>
class RandomBuilder {
public:
    // (candidate, weight) pairs in axis order; weights are not negative.
    explicit RandomBuilder(const std::vector<std::pair<T, int>>& config) {
        int total = 0;
        for (const auto& [candidate, weight] : config) {
            if (weight != 0) {
                total += weight;
                _axis.emplace(total, candidate);
            }
        }
        _maxPoint = total;
    }

    // Throws GameError "产生器逻辑出错" when no candidate has a weight.
    T GetNext() const {
        int r = _maxPoint > 0 ? Random::Int(0, _maxPoint - 1) : 0;
        int lower = 0;
        for (const auto& [upper, candidate] : _axis) {
            if (lower <= r && r < upper) {
                return candidate;
            }
            lower = upper;
        }
        throw GameError("产生器逻辑出错");
    }

    int MaxPoint() const { return _maxPoint; }

private:
    std::map<int, T> _axis;
    int _maxPoint = 0;
};

}  // namespace tabby
