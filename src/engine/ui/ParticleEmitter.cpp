/*
 * Simulates short-lived particles and draws them all as rotated squares in one sprite request.
 * Each Update ages and moves the live particles, drops the expired ones and then, while emitting,
 * adds new ones from timed bursts and from a steady rate. Play and Stop only steer the emission,
 * so particles already alive carry on through either. Positions are kept in the node's space and
 * converted when drawn, so live particles follow the node as it moves.
 */
#include "engine/ui/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/draw/DrawContext.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"

namespace tabby {

namespace {

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// Gives each emitter a different seed, counting up from 1, so two emitters with equal settings
// don't move in step.
unsigned NextSeed() {
    static unsigned seed = 1;
    return seed++;
}

}  // namespace

void ParticleEmitter::Awake() {
    _random.seed(NextSeed());
    if (_settings.playOnAwake) {
        Play();
    }
}

void ParticleEmitter::Play() {
    _emitting = true;
    _cycleTime = 0;
    _emitDebt = 0;
    _nextBurst = 0;
}

void ParticleEmitter::Stop() {
    _emitting = false;
}

// A uniform random value between a and b. It advances the generator, so the order of the calls in
// Emit decides which particle gets which values.
float ParticleEmitter::Draw(float a, float b) {
    return a + (b - a) * std::uniform_real_distribution<float>(0, 1)(_random);
}

void ParticleEmitter::Emit(int count) {
    // At the particle limit the rest of the count is dropped, not kept for later.
    for (int i = 0; i < count && static_cast<int>(_particles.size()) < _settings.maxParticles;
         ++i) {
        float angle =
            Draw(_settings.angleMin, _settings.angleMax) * std::numbers::pi_v<float> / 180;
        Vec2 direction{std::cos(angle), std::sin(angle)};
        float speed = Draw(_settings.speedMin, _settings.speedMax);
        Particle p;
        // The offset lies along the direction of flight, so with positive speeds particles move
        // outward from the centre.
        p.position = direction * Draw(0, _settings.spawnRadius);
        p.velocity = direction * speed;
        // The lower bound keeps the division by lifetime in drawing from meeting zero.
        p.lifetime = std::max(0.01f, Draw(_settings.lifetimeMin, _settings.lifetimeMax));
        p.rotation = Draw(0, 360);
        p.spin = Draw(_settings.spinMin, _settings.spinMax);
        _particles.push_back(p);
    }
}

void ParticleEmitter::Update() {
    Simulate(Time::DeltaTime());
}

void ParticleEmitter::Simulate(float dt) {
    // Runs before any emission, so this step's new particles start at age 0 and aren't moved until
    // the next one.
    for (auto& p : _particles) {
        p.age += dt;
        p.velocity.y -= _settings.gravity * dt;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!_emitting) {
        return;
    }
    _cycleTime += dt;
    // Stops at the first burst that isn't due yet, so bursts must be listed in order of time.
    while (_nextBurst < _settings.bursts.size() &&
           _settings.bursts[_nextBurst].time <= _cycleTime) {
        Emit(_settings.bursts[_nextBurst++].count);
    }
    // Carries the fraction of a particle over to later steps. At a rate of 10 and a dt of 0.016
    // each step adds 0.16; the seventh reaches 1.12, emits one particle and keeps 0.12.
    _emitDebt += _settings.rate * dt;
    int whole = static_cast<int>(_emitDebt);
    _emitDebt -= static_cast<float>(whole);
    Emit(whole);
    if (_cycleTime >= _settings.duration) {
        if (_settings.loop) {
            // Keeps the overshoot so that cycles don't drift: with a duration of 1, a cycle time
            // of 1.03 continues from 0.03.
            _cycleTime -= _settings.duration;
            _nextBurst = 0;
        } else {
            _emitting = false;
        }
    }
}

void ParticleEmitter::Draw(DrawContext& context) const {
    if (_particles.empty()) {
        return;
    }
    const Node& node = *GetNode();
    Affine toWorld = node.LocalToWorld();
    float maxPixels = 1;
    std::vector<Vertex> triangles;
    triangles.reserve(_particles.size() * 6);
    for (const auto& p : _particles) {
        float t = p.age / p.lifetime;
        float size = _settings.sizeStart + (_settings.sizeEnd - _settings.sizeStart) * t;
        Color tint = context.Tint(Mix(_settings.colorStart, _settings.colorEnd, t));
        Color own = GetColor();
        tint = {tint.r * own.r, tint.g * own.g, tint.b * own.b, tint.a * own.a};
        if (size <= 0 || tint.a <= 0) {
            continue;
        }
        float radians = p.rotation * std::numbers::pi_v<float> / 180;
        // Half the square's side along its two rotated axes, ay being ax turned by 90 degrees. A
        // size of 20 without rotation gives (10, 0) and (0, 10), so the corners lie 10 from the
        // centre on each axis.
        Vec2 ax = Vec2{std::cos(radians), std::sin(radians)} * (size / 2);
        Vec2 ay = Vec2{-ax.y, ax.x};
        auto corner = [&](Vec2 offset, Vec2 uv) {
            return Vertex{context.ToWindow(toWorld.Apply(p.position + offset)), uv, tint};
        };
        Vertex bl = corner(-ax - ay, {0, 1});
        Vertex tl = corner(-ax + ay, {0, 0});
        Vertex tr = corner(ax + ay, {1, 0});
        Vertex br = corner(ax - ay, {1, 1});
        triangles.insert(triangles.end(), {bl, tl, tr, bl, tr, br});
        // One raster size serves the whole batch, so it is taken from the longest drawn edge.
        maxPixels = std::max(maxPixels, Vec2::Distance(bl.position, tl.position));
    }
    int raster = static_cast<int>(std::ceil(maxPixels));
    context.GetRenderer().DrawSprite(
        {.sprite = _settings.sprite, .width = raster, .height = raster}, triangles);
}

}  // namespace tabby
