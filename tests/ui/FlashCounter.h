#pragma once

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/draw/Color.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace tabby::test {

// Watches every graphic of the running scene frame by frame, as a viewer sees
// it: its opacity (its own alpha times that of the canvas groups above it, none
// while inactive or gone) and its brightness (that opacity times the relative
// luminance of its colour). A change of either by a tenth or more, against the
// direction of the change before it, is one reversal, and two reversals are a
// flash. Reports the most reversals of any graphic within any one second.
class FlashCounter {
public:
    static constexpr float SWING = 0.1f;

    explicit FlashCounter(int framesPerSecond = 60) : _window(framesPerSecond) {}

    // Looks at every graphic once; call after every frame.
    void Sample() {
        std::set<const Graphic*> seen;
        for (Node* root : Engine::Current().Roots()) {
            Visit(root, 1.0f, seen);
        }
        for (auto& [graphic, track] : _tracks) {
            if (!seen.contains(graphic) && !track.gone) {
                // Destroyed or inactive: drawn no more.
                track.opacity.Add(0, _frame);
                track.brightness.Add(0, _frame);
                track.gone = !track.handle.Get();
            }
        }
        std::erase_if(_tracks, [](const auto& entry) { return entry.second.gone; });
        ++_frame;
    }

    // The most reversals of any one graphic within any one second, and its name.
    int MostReversalsPerSecond() const { return _most; }
    const std::string& Worst() const { return _worst; }
    // The names of every graphic seen drawn.
    const std::set<std::string>& Seen() const { return _names; }

private:
    // One channel of one graphic: the frames of its reversals. A graphic is
    // first seen coming from nothing.
    struct Channel {
        float extreme = 0;
        int direction = 0;
        std::vector<int> reversals;

        void Add(float value, int frame) {
            bool onward = (direction > 0 && value > extreme) || (direction < 0 && value < extreme);
            if (onward) {
                extreme = value;
            } else if (std::abs(value - extreme) >= SWING) {
                direction = value > extreme ? 1 : -1;
                extreme = value;
                reversals.push_back(frame);
            }
        }

        // The most reversals within `window` frames.
        int Most(int window) const {
            int most = 0;
            size_t first = 0;
            for (size_t last = 0; last < reversals.size(); ++last) {
                while (reversals[last] - reversals[first] >= window) {
                    ++first;
                }
                most = std::max(most, static_cast<int>(last - first + 1));
            }
            return most;
        }
    };

    struct Track {
        Weak<Graphic> handle;
        std::string name;
        Channel opacity;
        Channel brightness;
        bool gone = false;
    };

    static float Luminance(Color c) {
        auto linear = [](float v) {
            return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
        };
        return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
    }

    void Visit(Node* node, float groupAlpha, std::set<const Graphic*>& seen) {
        if (!node->ActiveSelf()) {
            return;
        }
        if (auto* group = node->GetComponent<CanvasGroup>()) {
            groupAlpha *= group->Alpha();
        }
        for (const auto& component : node->Components()) {
            auto* graphic = dynamic_cast<Graphic*>(component.get());
            if (graphic == nullptr || !graphic->Enabled()) {
                continue;
            }
            seen.insert(graphic);
            auto [at, made] = _tracks.try_emplace(graphic);
            Track& track = at->second;
            if (!made && track.handle.Get() != graphic) {
                // A new graphic where a freed one was.
                track = Track{};
                made = true;
            }
            if (made) {
                track.handle = graphic;
                track.name = node->Name();
            }
            float opacity = std::clamp(graphic->Alpha(), 0.0f, 1.0f) * groupAlpha;
            track.opacity.Add(opacity, _frame);
            track.brightness.Add(opacity * Luminance(graphic->GetColor()), _frame);
            if (opacity > 0) {
                _names.insert(track.name);
            }
            for (const Channel* channel : {&track.opacity, &track.brightness}) {
                int most = channel->Most(_window);
                if (most > _most) {
                    _most = most;
                    _worst = track.name;
                }
            }
        }
        for (size_t i = 0; i < node->ChildCount(); ++i) {
            Visit(node->Child(i), groupAlpha, seen);
        }
    }

    int _window;
    int _frame = 0;
    int _most = 0;
    std::string _worst;
    std::map<const Graphic*, Track> _tracks;
    std::set<std::string> _names;
};

}  // namespace tabby::test
