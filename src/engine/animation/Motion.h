#pragma once

namespace tabby {

// Whether the player asked for reduced motion. Then shakes and punches take
// their whole time without moving anything, and the effects that flash, pulse
// or pop stand still or show once, so that every wait the round makes for an
// animation lasts as long as it always does.
class Motion {
public:
    static bool Reduced() { return _reduced; }
    static void SetReduced(bool reduced) { _reduced = reduced; }
    // How far a shake or punch moves: none with reduced motion.
    static float Amplitude() { return _reduced ? 0.0f : 1.0f; }

private:
    static inline bool _reduced = false;
};

}  // namespace tabby
