#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace tabby {

// A list of listeners called in the order they were added. Listeners may add or
// remove listeners while it is raised; the change applies from the next raise.
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    using Token = int;

    Token Add(Listener listener) {
        _listeners.emplace_back(++_lastToken, std::move(listener));
        return _lastToken;
    }
    void Remove(Token token) {
        std::erase_if(_listeners, [token](const auto& entry) { return entry.first == token; });
    }
    void Clear() { _listeners.clear(); }
    bool Empty() const { return _listeners.empty(); }
    void Invoke(Args... args) const {
        auto snapshot = _listeners;
        for (const auto& entry : snapshot) {
            entry.second(args...);
        }
    }

private:
    std::vector<std::pair<Token, Listener>> _listeners;
    Token _lastToken = 0;
};

}  // namespace tabby
