#pragma once

#include <cmath>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "core/BoardKeys.h"
#include "core/Game.h"
#include "core/GameState.h"
#include "core/Grids.h"
#include "core/Planner.h"
#include "engine/input/Input.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "ui/widgets/ButtonFocus.h"

namespace tabby::test {

// Plays a round from the keys alone, as a player at the keyboard would: on the
// board it moves the focus to the block of the planner's move, picks it up,
// slides it and drops it; over the board it moves the button focus to a
// "Close" or "Continue" button, an arrow at a time, and presses it (the tool
// offer, the level-up, an interstitial). At a death it presses nothing: the relive runs out and the
// round ends. Keys go down before one frame and up before the next, through
// `send` (a key and whether it goes down), as a keyboard or a pad would send them.
class KeyPlayer {
public:
    using Send = std::function<void(int key, bool down)>;

    KeyPlayer(Game& game, Send send) : _game(game), _send(std::move(send)) {}

    // Before each frame.
    void Act() {
        if (_held) {
            _send(*_held, false);
            _held.reset();
            return;
        }
        if (std::optional<int> key = NextKey()) {
            _send(*key, true);
            _held = key;
        }
    }
    int KeysPressed() const { return _pressed; }

private:
    std::optional<int> NextKey() {
        auto* keys = _game.GetNode()->GetComponent<BoardKeys>();
        if (keys->TakesKeys()) {
            return BoardKey(*keys);
        }
        _queue.clear();
        if (_game.GetGameState() == GameState::Death || !DialogOpen()) {
            return std::nullopt;
        }
        return DialogKey();
    }

    std::optional<int> BoardKey(const BoardKeys& keys) {
        // The round did not take the block (the mouse or the round ended the hold).
        if (!keys.Holding()) {
            _queue.clear();
        }
        if (!_queue.empty()) {
            int key = _queue.front();
            _queue.pop_front();
            return Press(key);
        }
        if (keys.Holding()) {
            return Press(Input::ENTER_KEY);
        }
        std::optional<Planner::Move> move = Planner::Best(_game.grids->gridStateContainer);
        std::optional<Coord> focus = keys.Focus();
        if (!move) {
            return std::nullopt;
        }
        if (!focus) {
            return Press(Input::DOWN_KEY);
        }
        if (focus->y != move->from.y) {
            return Press(focus->y < move->from.y ? Input::UP_KEY : Input::DOWN_KEY);
        }
        if (focus->x != move->from.x) {
            return Press(focus->x < move->from.x ? Input::RIGHT_KEY : Input::LEFT_KEY);
        }
        int slide = move->to.x - move->from.x;
        for (int i = 0; i < std::abs(slide); ++i) {
            _queue.push_back(slide < 0 ? Input::LEFT_KEY : Input::RIGHT_KEY);
        }
        _queue.push_back(Input::ENTER_KEY);
        return Press(Input::ENTER_KEY);
    }

    // Something lies over the board while the round waits, or an
    // interstitial is up.
    bool DialogOpen() const {
        if (_game.GetGameState() == GameState::Wait) {
            return true;
        }
        for (Node* root : Engine::Current().Roots()) {
            if (root->Name() == "PlatformOverlays" && root->Find("TestAd") != nullptr) {
                return true;
            }
        }
        return false;
    }

    std::optional<int> DialogKey() {
        ButtonFocus* focus = nullptr;
        const Button* wanted = nullptr;
        for (Node* root : Engine::Current().Roots()) {
            if (auto* f = root->GetComponent<ButtonFocus>()) {
                focus = f;
            }
            for (Button* b : root->GetComponentsInChildren<Button>()) {
                const std::string& name = b->GetNode()->Name();
                if ((name == "Close" || name == "Continue") && Reachable(*b)) {
                    wanted = b;
                }
            }
        }
        const Node* focused = focus != nullptr ? focus->Focused() : nullptr;
        if (focused == nullptr || wanted == nullptr) {
            return Press(Input::DOWN_KEY);
        }
        if (focused == wanted->GetNode()) {
            return Press(Input::ENTER_KEY);
        }
        // Towards the button, along the longer way first.
        Vec2 d = Centre(*wanted->GetNode()) - Centre(*focused);
        if (std::abs(d.x) > std::abs(d.y)) {
            return Press(d.x > 0 ? Input::RIGHT_KEY : Input::LEFT_KEY);
        }
        return Press(d.y > 0 ? Input::UP_KEY : Input::DOWN_KEY);
    }

    static Vec2 Centre(const Node& node) {
        return Camera::Main().WorldToScreenPoint(node.TransformPoint(node.LocalRect().Center()));
    }

    static bool Reachable(const Button& button) {
        Node* hit = EventSystem::Raycast(Centre(*button.GetNode()));
        return button.IsActiveAndEnabled() && hit != nullptr &&
               (hit == button.GetNode() || hit->IsChildOf(button.GetNode()));
    }

    int Press(int key) {
        ++_pressed;
        return key;
    }

    Game& _game;
    Send _send;
    std::optional<int> _held;
    std::deque<int> _queue;
    int _pressed = 0;
};

}  // namespace tabby::test
