#pragma once

#include <string_view>
#include <type_traits>

#include "data/GameError.h"
#include "engine/text/Format.h"

namespace tabby {

// map.at(key) with an error that names the table and the key.
template <class Map>
const typename Map::mapped_type& Lookup(const Map& map, const typename Map::key_type& key,
                                        std::string_view table) {
    auto it = map.find(key);
    if (it == map.end()) {
        if constexpr (std::is_pointer_v<typename Map::key_type>) {
            throw GameError(Format("An object was not present in {0}.", table));
        } else {
            throw GameError(Format("The given key '{0}' was not present in {1}.", key, table));
        }
    }
    return it->second;
}

// Adds (key, value); a key that is there already is an error naming the table.
template <class Map>
void AddUnique(Map& map, const typename Map::key_type& key, typename Map::mapped_type value,
               std::string_view table) {
    if (!map.emplace(key, std::move(value)).second) {
        throw GameError(Format("An item with the same key has already been added to {0}. Key: {1}",
                               table, key));
    }
}

}  // namespace tabby
