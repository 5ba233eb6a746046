#pragma once

#include <unordered_map>

namespace tabby {

// A table looked up by two keys: each first key holds a map of second keys to
// values.
template <class First, class Second, class V>
class MultiKeyDictionary {
public:
    using Inner = std::unordered_map<Second, V>;

    // The inner map of `first`; an empty one is made and kept when there is none.
    Inner& operator[](const First& first) { return _maps[first]; }
    // Whether `first` has an inner map that holds `second`. Makes no inner map.
    bool ContainsKey(const First& first, const Second& second) const {
        auto inner = _maps.find(first);
        return inner != _maps.end() && inner->second.contains(second);
    }

private:
    std::unordered_map<First, Inner> _maps;
};

}  // namespace tabby
