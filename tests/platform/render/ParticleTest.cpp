// The particle system's timeline: emission, bursts, duration, looping, stop and clear.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/Runtime.h"

using namespace platform;

namespace {

class Particles : public ::testing::Test {
protected:
    ParticleSystem* Make(bool playOnAwake = false) {
        GameObject* go = GameObject::Create("ps", nullptr, nullptr, false);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->playOnAwake = playOnAwake;
        ps->startLifetime = 1;
        ps->rateOverTime = 10;
        ps->duration = 2;
        go->SetActive(true);
        return ps;
    }
    // Steps n frames of dt through the runtime (the system's Update simulates).
    void Frames(int n, float dt = 0.1f) { runtime.StepFrames(n, dt); }
    Runtime runtime;
};

TEST_F(Particles, EmitsAtItsRateAndParticlesDieAfterTheirLifetime) {
    ParticleSystem* ps = Make();
    EXPECT_FALSE(ps->isPlaying());
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    ps->Simulate(0.5f);
    EXPECT_EQ(ps->particleCount(), 5);
    ps->Simulate(0.5f);
    EXPECT_EQ(ps->particleCount(), 10);
    // From now on as many are born as die.
    ps->Simulate(0.5f);
    EXPECT_EQ(ps->particleCount(), 10);
    EXPECT_FLOAT_EQ(ps->time(), 1.5f);
}

TEST_F(Particles, PlayOnAwakeStartsWithTheFrames) {
    ParticleSystem* ps = Make(true);
    EXPECT_TRUE(ps->isPlaying());
    Frames(5);
    EXPECT_EQ(ps->particleCount(), 5);
    ps->gameObject()->SetActive(false);
    Frames(5);  // inactive: no time passes for it
    EXPECT_EQ(ps->particleCount(), 5);
}

TEST_F(Particles, WithoutLoopingItStopsOnceTheLastParticleDied) {
    ParticleSystem* ps = Make();
    ps->loop = false;
    ps->bursts = {{0, 3}, {1.5f, 4}};
    ps->Play();
    EXPECT_EQ(ps->particleCount(), 3);  // the burst at time 0
    ps->Simulate(1.5f);                  // 15 by rate (3 from the first burst have died) + 4
    EXPECT_EQ(ps->particleCount(), 10 + 4);
    ps->Simulate(0.5f);  // the duration ends: no more emission, still alive
    EXPECT_TRUE(ps->isPlaying());
    const int atEnd = ps->particleCount();
    ps->Simulate(0.5f);
    EXPECT_LT(ps->particleCount(), atEnd);
    ps->Simulate(1);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isStopped());
    // Play again starts a new cycle with its bursts.
    ps->Play();
    EXPECT_EQ(ps->particleCount(), 3);
}

TEST_F(Particles, LoopingRepeatsItsBursts) {
    ParticleSystem* ps = Make();
    ps->rateOverTime = 0;
    ps->startLifetime = 100;
    ps->bursts = {{0, 2}, {1, 1}};
    ps->Play();
    ps->Simulate(2.5f);  // bursts at 0, 1, 2 (second cycle's 0), none yet at 3
    EXPECT_EQ(ps->particleCount(), 2 + 1 + 2);
    EXPECT_NEAR(ps->time(), 0.5f, 1e-5f);
    EXPECT_TRUE(ps->isPlaying());
}

TEST_F(Particles, StopEndsEmissionAndClearEmptiesIt) {
    ParticleSystem* ps = Make();
    ps->Play();
    ps->Simulate(0.5f);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->IsAlive());
    ps->Simulate(0.4f);
    EXPECT_EQ(ps->particleCount(), 5);  // none born, none old enough to die
    ps->Simulate(1);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Play();
    ps->Simulate(0.5f);
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(Particles, PlayStopAndClearReachTheSystemsBelowWithChildren) {
    ParticleSystem* parent = Make();
    ParticleSystem* child = Make();
    child->transform().SetParent(&parent->transform());
    child->gameObject()->SetActive(false);  // inactive ones are reached too
    parent->Play();
    EXPECT_TRUE(child->isPlaying());
    parent->Stop(false);
    EXPECT_FALSE(parent->isPlaying());
    EXPECT_TRUE(child->isPlaying());
    EXPECT_TRUE(parent->IsAlive());
    EXPECT_FALSE(parent->IsAlive(false));
    child->Emit(3);
    parent->Clear(false);
    EXPECT_EQ(child->particleCount(), 3);
    parent->Clear();
    EXPECT_EQ(child->particleCount(), 0);
    parent->Stop();
    EXPECT_FALSE(child->isPlaying());
    child->Play(false);
    EXPECT_FALSE(parent->isPlaying());
}

TEST_F(Particles, EmitRespectsMaxParticlesAndParticlesCanBeRewritten) {
    ParticleSystem* ps = Make();
    ps->maxParticles = 4;
    ps->startColor = Color::red();
    ps->startSpeed = 2;
    ps->Emit(10);
    ASSERT_EQ(ps->particleCount(), 4);
    for (const Particle& p : ps->particles()) {
        EXPECT_EQ(p.startColor, Color::red());
        EXPECT_NEAR(p.velocity.Magnitude(), 2, 1e-4f);
        EXPECT_GT(p.velocity.z, 0);  // inside the cone around forward
    }
    std::vector<Particle> buffer(8);
    ASSERT_EQ(ps->GetParticles(buffer), 4);
    buffer[0].position = {5, 0, 0};
    buffer[1].remainingLifetime = 0;  // written back dead: dropped
    ps->SetParticles(buffer, 3);
    ASSERT_EQ(ps->particleCount(), 2);
    EXPECT_EQ(ps->particles()[0].position, Vector3(5, 0, 0));

    // The same seed gives the same particles.
    ParticleSystem* twin = Make();
    twin->startSpeed = 2;
    twin->Emit(4);
    EXPECT_EQ(twin->particles()[3].velocity, buffer[3].velocity);
}

}  // namespace
