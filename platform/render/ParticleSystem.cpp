/*
 * Simulates particles on the CPU. Play opens a cycle, and each Update passes the frame's time to
 * Simulate, which first ages and moves the living particles, then walks the emission timeline and
 * adds new ones. Births from the rate and from timed bursts go through EmitAged, which advances
 * them by the time since their moment of birth; Emit enforces the particle limit and EmitOne picks
 * the direction. A particle is stored only while its remaining lifetime is above 0, so an empty
 * list means that nothing is alive.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/json/MathFields.h"
#include "platform/json/RecordBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/render/MaterialCodec.h"
#include "platform/runtime/Time.h"

namespace platform {

void ParticleSystem::Awake() {
    if (playOnAwake) PlaySelf();
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

template <typename Fn>
void ParticleSystem::ForSelfAndChildren(bool withChildren, Fn&& fn) {
    // Without a game object there is no hierarchy to search, so the call acts on this system
    // alone.
    if (!withChildren || !gameObject()) {
        fn(*this);
        return;
    }
    for (ParticleSystem* system : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) fn(*system);
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& s) { s.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForSelfAndChildren(withChildren, [behavior](ParticleSystem& s) { s.StopSelf(behavior); });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& s) { s.particles_.clear(); });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (!withChildren || !gameObject()) return playing_ || !particles_.empty();
    for (ParticleSystem* system : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
        if (system->playing_ || !system->particles_.empty()) return true;
    return false;
}

void ParticleSystem::PlaySelf() {
    // Seeding waits for the first Play or Emit, so a randomSeed set before then takes effect. It
    // happens once: a later change of the seed does nothing, and replaying continues the random
    // sequence.
    if (!seeded_) {
        random_.Seed(randomSeed);
        seeded_ = true;
    }
    if (!playing_) {
        // A fresh cycle unless it was merely paused mid-way.
        if (time_ >= duration) time_ = 0;
        // Bursts at time 0 must fire here, because Simulate takes only bursts strictly later than
        // the start of its step.
        if (time_ == 0) {
            emitAccumulator_ = 0;
            for (const ParticleBurst& b : bursts)
                if (b.time <= 0) Emit(b.count);
        }
    }
    playing_ = true;
}

void ParticleSystem::StopSelf(ParticleSystemStopBehavior behavior) {
    playing_ = false;
    // Back at 0, the next Play opens a fresh cycle and fires its opening bursts again. Particles
    // that were not cleared keep flying, as Simulate moves them before it looks at playing_.
    time_ = 0;
    emitAccumulator_ = 0;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
    if (!seeded_) {
        random_.Seed(randomSeed);
        seeded_ = true;
    }
    // The limit counts the living particles: with 998 alive and maxParticles 1000, Emit(5) adds
    // two. A negative count adds none.
    for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) EmitOne();
}

void ParticleSystem::EmitAged(int count, float age) {
    // New particles are appended, so those from `first` on are this call's own, however few the
    // limit let through; older ones must not be aged again.
    const size_t first = particles_.size();
    Emit(count);
    if (age <= 0) return;
    const Vector3 gravity = Vector3(0, -9.81f, 0) * gravityModifier;
    for (size_t i = first; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        p.remainingLifetime -= age;
        p.velocity = p.velocity + gravity * age;
        p.position = p.position + p.velocity * age;
    }
    // A particle whose whole lifetime fits into `age` was born and died within the step, so it
    // goes before anyone sees it.
    particles_.erase(std::remove_if(particles_.begin() + std::ptrdiff_t(first), particles_.end(),
                                    [](const Particle& p) { return p.remainingLifetime <= 0; }),
                     particles_.end());
}

void ParticleSystem::EmitOne() {
    // A direction in the cone: a random angle off the axis and around it.
    const float off = random_.Range(0.0f, std::max(0.0f, shapeAngle)) * Mathf::Deg2Rad;
    const float around = random_.Range(0.0f, 2 * Mathf::PI);
    // A unit vector around local +z: off = 0 gives (0, 0, 1), straight ahead, and off = 90 degrees
    // points sideways. Each particle draws two random numbers, off and then around; changing that
    // order changes what a given seed produces.
    Vector3 local(std::sin(off) * std::cos(around), std::sin(off) * std::sin(around), std::cos(off));
    Particle p;
    p.position = gameObject() ? transform().position() : Vector3::zero();
    p.velocity = (gameObject() ? transform().TransformDirection(local) : local) * startSpeed;
    p.startLifetime = startLifetime;
    p.remainingLifetime = startLifetime;
    p.startSize = startSize;
    p.startColor = startColor;
    // With a start lifetime of 0 or less nothing is stored, though the random numbers are used up.
    if (p.remainingLifetime > 0) particles_.push_back(p);
}

void ParticleSystem::Simulate(float seconds) {
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (!(seconds > 0)) return;
    // Age and move the living particles.
    const Vector3 gravity = Vector3(0, -9.81f, 0) * gravityModifier;
    for (Particle& p : particles_) {
        p.remainingLifetime -= seconds;
        // Velocity changes before position, as in EmitAged, so both move particles by the same
        // rule.
        p.velocity = p.velocity + gravity * seconds;
        p.position = p.position + p.velocity * seconds;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.remainingLifetime <= 0; }),
                     particles_.end());
    if (!playing_) return;

    // Emission over this step, cycle by cycle.
    float left = seconds;
    while (left > 0 && playing_) {
        // A step never crosses the end of a cycle. With duration 5, time_ 4.9 and 0.3 seconds to
        // go, the first step is 0.1 and the rest belongs to the next cycle when looping.
        const float cycleLeft = std::max(0.0f, duration - time_);
        const float step = std::min(left, cycleLeft);
        const float from = time_, to = time_ + step;
        // The fraction carries over: at 10 a second, a step of 0.25 from an empty accumulator
        // gives 2.5, so two particles are born, with ages 0.125 and 0, and 0.5 waits for the next
        // step.
        emitAccumulator_ += rateOverTime * step;
        const int due = int(std::floor(emitAccumulator_));
        if (due > 0) {
            emitAccumulator_ -= float(due);
            // Spread over the step: the i-th is born at from + step * (i + 1) / due and has aged
            // since, so a long frame looks like many short ones.
            for (int i = 0; i < due; ++i) EmitAged(1, step * float(due - 1 - i) / float(due));
        }
        // The start is excluded and the end included, so a burst on the border between two steps
        // fires once.
        for (const ParticleBurst& b : bursts)
            if (b.time > from && b.time <= to) EmitAged(b.count, to - b.time);
        time_ = to;
        left -= step;
        if (time_ >= duration) {
            if (loop && duration > 0) {
                time_ = 0;
                // The new cycle's bursts at time 0 fire here for the same reason as in PlaySelf.
                for (const ParticleBurst& b : bursts)
                    if (b.time <= 0) Emit(b.count);
            } else {
                // Emission is over; the system plays on until its particles are gone.
                time_ = duration;
                if (particles_.empty()) playing_ = false;
                break;
            }
        }
        // A zero step would leave `left` unchanged and the loop would not end.
        if (step <= 0) break;
    }
    if (playing_ && !loop && time_ >= duration && particles_.empty()) playing_ = false;
}

int ParticleSystem::GetParticles(std::span<Particle> out) const {
    const size_t n = std::min(out.size(), particles_.size());
    std::copy_n(particles_.begin(), n, out.begin());
    return int(n);
}

void ParticleSystem::SetParticles(std::span<const Particle> in, int count) {
    // A negative count is taken as 0, which just clears the system.
    const size_t n = std::min(in.size(), size_t(std::max(0, count)));
    particles_.clear();
    for (size_t i = 0; i < n; ++i)
        if (in[i].remainingLifetime > 0) particles_.push_back(in[i]);
}

void ParticleBurst::Describe(json::RecordBuilder<ParticleBurst>& record) {
    record.Field("time", &ParticleBurst::time).Field("count", &ParticleBurst::count);
}

void ParticleSystem::Describe(json::RecordBuilder<ParticleSystem>& record) {
    using namespace platform::json;
    // Only the settings are recorded. Living particles, the position in the cycle and the
    // generator's state are not, so they do not come back with a saved system.
    record.Base<Component>()
        .Field("duration", &ParticleSystem::duration)
        .Field("loop", &ParticleSystem::loop)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor, WriteColor, ReadColor)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("shapeAngle", &ParticleSystem::shapeAngle)
        .Field("randomSeed", &ParticleSystem::randomSeed)
        .Field("material", &ParticleSystem::material_, WriteMaterial, ReadMaterial);
}

}  // namespace platform
