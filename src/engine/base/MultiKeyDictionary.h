#pragma once

#include <unordered_map>

namespace tabby {

// A table looked up by two keys: each first key holds a map of second keys to
// values.
template <class K1, class K2, class V>
class MultiKeyDictionary {
public:
    using Inner = std::unordered_map<K2, V>;

    // The inner map of `k1`; an empty one is made and kept when there is none.
    Inner& operator[](const K1& k1) { return _maps[k1]; }
    // Whether `k1` has an inner map that holds `k2`. Makes no inner map.
    bool ContainsKey(const K1& k1, const K2& k2) const {
        auto inner = _maps.find(k1);
        return inner != _maps.end() && inner->second.contains(k2);
    }

private:
    std::unordered_map<K1, Inner> _maps;
};

}  // namespace tabby
