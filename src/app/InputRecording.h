#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/math/Vec2.h"

namespace tabby {

// A recorded game: the seed, the frame time and every pointer event with the
// frame it came before, so that stepping the same scene from the same seed
// with the same events plays the same game again. Saved as JSON:
//
//   {"seed": "42", "scene": "Game", "screen": [1080, 1920], "frameTime": 0.0166...,
//    "frames": 5230, "events": [{"frame": 12, "type": "down", "x": 215.0, "y": 400.0}, ...]}
//
// The seed is text so that all 64 bits survive.
class InputRecording {
public:
    enum class Type { Down, Move, Up };

    struct Event {
        // Events of frame n are delivered after n frames have run.
        std::uint64_t frame = 0;
        Type type = Type::Down;
        Vec2 point;
        friend bool operator==(const Event&, const Event&) = default;
    };

    std::uint64_t seed = 0;
    std::string scene = "Game";
    int screenWidth = 1080;
    int screenHeight = 1920;
    float frameTime = 1.0f / 60.0f;
    // The most frames a recording may step: 20 hours at 60 frames a second,
    // far beyond any run of the bot, so that a damaged file cannot run for ever.
    static constexpr std::uint64_t MAX_FRAMES = 20ull * 3600 * 60;

    // How many frames the recorded run stepped.
    std::uint64_t frames = 0;
    std::vector<Event> events;

    std::string ToJsonText() const;
    // Throws std::runtime_error naming `source` and the member at fault.
    static InputRecording FromJsonText(const std::string& text, const std::string& source);

    // Throw std::runtime_error naming the file when it cannot be written or read.
    void Save(const std::filesystem::path& file) const;
    static InputRecording Load(const std::filesystem::path& file);
};

}  // namespace tabby
