/*
 * Runs particle emitters on the test scene, with the runner supplying the frames, and checks how
 * many particles live, when an effect ends and that its random choices stay out of the shared
 * sequence.
 */
#include "engine/SceneFixture.h"
#include "engine/base/Random.h"
#include "engine/ui/ParticleEmitter.h"

namespace tabby {
namespace {

class ParticleEmitterTest : public SceneFixture {
protected:
    // The settings go in before Play starts the effect. The scene's node owns the emitter, so the
    // returned pointer is valid while that node lives.
    ParticleEmitter* Make(ParticleSettings settings) {
        auto* emitter = canvas->AddChild("fx")->AddComponent<ParticleEmitter>();
        emitter->SetSettings(std::move(settings));
        emitter->Play();
        return emitter;
    }
};

TEST_F(ParticleEmitterTest, BurstsAndRateEmitAndParticlesDieAfterTheirLifetime) {
    auto* emitter = Make({.duration = 1,
                          .loop = false,
                          .rate = 10,
                          .bursts = {{0, 5}},
                          .lifetimeMin = 0.5f,
                          .lifetimeMax = 0.5f});
    runner.RunFor(0.3);
    // 0.3 s at 10 a second adds about 3 to the burst of 5, and none has reached its 0.5 s yet. The
    // range of 7 to 9 allows for frame rounding.
    EXPECT_GE(emitter->ParticleCount(), 7u);  // the burst and about three from the rate
    EXPECT_LE(emitter->ParticleCount(), 9u);
    runner.RunFor(1.0);
    // At 1.3 s the duration of 1 s is over. The last particles die by about 1.5 s, well before the
    // check at 1.9 s.
    EXPECT_FALSE(emitter->IsEmitting());
    runner.RunFor(0.6);
    EXPECT_EQ(emitter->ParticleCount(), 0u);
    EXPECT_FALSE(emitter->IsAlive());
}

TEST_F(ParticleEmitterTest, EffectsLeaveTheSharedRandomSequenceAlone) {
    Random::Seed(7);
    int expected = Random::Int(0, 1000000);
    // Seeding again rewinds the sequence. If the emitter drew even one number from it, the value
    // after the 20 frames would no longer be the first one.
    Random::Seed(7);
    Make({.rate = 100, .lifetimeMin = 0.1f, .lifetimeMax = 1, .speedMin = 0, .speedMax = 100});
    runner.Run(20);
    EXPECT_EQ(Random::Int(0, 1000000), expected);
}

TEST_F(ParticleEmitterTest, TheParticleCapHolds) {
    auto* emitter = Make({.rate = 0, .maxParticles = 10});
    // With a rate of 0 the count comes from this call alone; the 40 past the cap are dropped.
    emitter->Emit(50);
    EXPECT_EQ(emitter->ParticleCount(), 10u);
}

}  // namespace
}  // namespace tabby
