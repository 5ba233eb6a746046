#include "json/TokenPool.h"

#include <mutex>
#include <vector>

namespace tabby {

namespace {

constexpr size_t SLAB_BYTES = 256 * 1024;

// Every slab ever made stays reachable until the process ends: a block may
// outlive the thread that carved it and be freed into another thread's lists.
class Slabs {
public:
    char* Take() {
        std::lock_guard lock(_mutex);
        _slabs.push_back(std::make_unique_for_overwrite<char[]>(SLAB_BYTES));
        return _slabs.back().get();
    }

private:
    std::mutex _mutex;
    std::vector<std::unique_ptr<char[]>> _slabs;
};

Slabs& AllSlabs() {
    static Slabs slabs;
    return slabs;
}

}  // namespace

void* TokenPool::Carve(size_t size) {
    if (lists.slabLeft < size) {
        lists.slab = AllSlabs().Take();
        lists.slabLeft = SLAB_BYTES;
    }
    void* block = lists.slab;
    lists.slab += size;
    lists.slabLeft -= size;
    return block;
}

}  // namespace tabby
