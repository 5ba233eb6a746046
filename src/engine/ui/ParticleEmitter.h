#pragma once

#include <random>
#include <string>
#include <vector>

#include "engine/draw/Color.h"
#include "engine/ui/Graphic.h"

namespace tabby {

// How an emitter makes and moves its particles; sizes, speeds and the spawn
// radius in design pixels, angles in degrees counter-clockwise from +x.
struct ParticleSettings {
    struct Burst {
        float time = 0;  // seconds into the cycle
        int count = 0;
    };

    std::string sprite{};  // empty: plain squares
    float duration = 1;    // one cycle of emission
    bool loop = true;
    bool playOnAwake = true;
    float rate = 10;  // particles per second
    std::vector<Burst> bursts{};
    float lifetimeMin = 1;
    float lifetimeMax = 1;
    float speedMin = 100;
    float speedMax = 100;
    float angleMin = 0;
    float angleMax = 360;
    float spawnRadius = 0;
    float sizeStart = 20;
    float sizeEnd = 20;
    Color colorStart = Color::White();
    Color colorEnd = Color::White();
    float gravity = 0;  // design pixels per second squared, downward
    float spinMin = 0;  // degrees per second
    float spinMax = 0;
    int maxParticles = 200;
    // Unscaled seconds: slow, small particles look the same drawn less often
    // than every frame, and a window showing nothing else then rests between.
    float redrawInterval = 0;
};

// A simple particle effect (sparkles, smoke, flashes) drawn in its node's
// space, on scaled time. Its draws come from its own generator so that effects
// never change the game's shared random sequence.
class ParticleEmitter : public Graphic {
public:
    ParticleEmitter() : Graphic(false) {}

    const ParticleSettings& Settings() const { return _settings; }
    void SetSettings(ParticleSettings settings) { _settings = std::move(settings); }
    void Play();
    // Stops emitting; live particles finish their lives.
    void Stop();
    void Clear() { _particles.clear(); }
    void Emit(int count);
    bool IsEmitting() const { return _emitting; }
    // Emitting, or particles still alive.
    bool IsAlive() const { return _emitting || !_particles.empty(); }
    size_t ParticleCount() const { return _particles.size(); }
    double StillFor() const override {
        return IsAlive() ? _settings.redrawInterval : Component::StillFor();
    }

    void Draw(DrawContext& context) const override;

protected:
    void Awake() override;
    void Update() override;

private:
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float age = 0;
        float lifetime = 1;
        float rotation = 0;
        float spin = 0;
    };

    float Draw(float a, float b);
    void Simulate(float dt);

    ParticleSettings _settings;
    std::vector<Particle> _particles;
    std::minstd_rand _random;
    bool _emitting = false;
    float _cycleTime = 0;
    float _emitDebt = 0;
    size_t _nextBurst = 0;
};

}  // namespace tabby
