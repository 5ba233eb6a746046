#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace tabby {

// Runs an asynchronous step over a list strictly in sequence.
class AsyncExt {
public:
    using Next = std::function<void()>;
    template <class T>
    using Block = std::function<void(T, Next)>;

    // One running sequence. It walks its own copy of the items, so that a list
    // that changes while a step waits does not disturb the walk.
    template <class T>
    class AsyncLoop : public std::enable_shared_from_this<AsyncLoop<T>> {
    public:
        AsyncLoop(std::vector<T> items, Block<T> block, Next cb)
            : _items(std::move(items)), _block(std::move(block)), _cb(std::move(cb)) {}

        // Starts the next item's block, or calls the completion when none is left.
        // A block that calls `next` at once runs the following item inside its own
        // call, so items that all finish at once run as nested calls on one stack.
        void ForEach() {
            if (_ite == _items.size()) {
                _cb();
                return;
            }
            T& current = _items[_ite++];
            _block(current, [self = this->shared_from_this()] { self->ForEach(); });
        }

    private:
        std::vector<T> _items;
        Block<T> _block;
        Next _cb;
        size_t _ite = 0;
    };

    // Runs `block(item, next)` for each item in order, starting an item only when
    // the previous one called `next`; then calls `cb` once (at once for an empty
    // list). `cb` must be given. The sequence lives as long as a `next` of it does.
    template <class T>
    static void ForEachAsync(std::vector<T> list, Block<T> block, Next cb) {
        std::make_shared<AsyncLoop<T>>(std::move(list), std::move(block), std::move(cb))->ForEach();
    }
};

}  // namespace tabby
