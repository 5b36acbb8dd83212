#pragma once
// A CPU particle system: particles are born at the object's position (in a cone of shapeAngle
// degrees around its forward direction), fly at their start speed under gravity, and die after
// their lifetime. The scene renderer draws each as a camera-facing square of its size and colour
// (times the material's "_BaseColor" and texture, when a material is set; never lit).
//
// Timeline: Play() starts (or resumes) the system; emission runs for `duration` seconds (then
// again from 0 when looping), at `rateOverTime` particles a second plus the bursts at their
// times. Stop() ends emission (and clears the particles with StopEmittingAndClear); isPlaying is
// true from Play until Stop, or, without looping, until the duration is over and the last
// particle died. Time is the frame's scaled delta (the game's time).
//
// Particles are simulated in world space. Their random start directions come from the system's
// own generator (`randomSeed`), so a scene draws the same on every run.
#include <string_view>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/base/Random.h"
#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "platform/render/Material.h"

namespace platform {

namespace reflect {
class TypeRegistry;
}
void RegisterRenderTypes(reflect::TypeRegistry& registry);

enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };

struct Particle {
    Vector3 position;
    Vector3 velocity;
    float startLifetime = 0;
    float remainingLifetime = 0;  // dies at 0
    float startSize = 1;
    Color startColor = Color::white();
};

struct ParticleBurst {
    static constexpr std::string_view kTypeName = "Platform.ParticleSystem+Burst";
    static constexpr std::string_view kModuleName = "Platform";
    float time = 0;
    int count = 0;
};

class ParticleSystem : public Component {
public:
    FramePhase FramePhasesUsed() const override { return FramePhase::Update; }
    static constexpr std::string_view kTypeName = "Platform.ParticleSystem";
    static constexpr std::string_view kModuleName = "Platform";

    // Main settings.
    float duration = 5;
    bool loop = true;
    bool playOnAwake = true;
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    Color startColor = Color::white();
    float gravityModifier = 0;
    int maxParticles = 1000;
    // Emission.
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;
    // Shape: a cone around the object's forward direction.
    float shapeAngle = 25;
    uint64_t randomSeed = 1;

    // With withChildren, the particle systems on the objects below (active or not) do the same.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // Emits `count` particles at once (also while stopped), up to maxParticles.
    void Emit(int count);
    // Advances the system by `seconds` (the frame does it with the scaled delta).
    void Simulate(float seconds);

    bool isPlaying() const { return playing_; }
    bool isStopped() const { return !playing_ && particles_.empty(); }
    bool IsAlive(bool withChildren = true) const;
    // Seconds into the current cycle.
    float time() const { return time_; }
    int particleCount() const { return int(particles_.size()); }

    // The live particles, copied into `out` (returns how many were written).
    int GetParticles(std::span<Particle> out) const;
    const std::vector<Particle>& particles() const { return particles_; }
    // Replaces the live particles with the first `count` of `in` (those with remaining lifetime).
    void SetParticles(std::span<const Particle> in, int count);

    const std::shared_ptr<Material>& material() const { return material_; }
    void SetMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }

    void Awake() override;
    void Update() override;

private:
    template <typename Fn>
    void ForSelfAndChildren(bool withChildren, Fn&& fn);
    void PlaySelf();
    void StopSelf(ParticleSystemStopBehavior behavior);
    void EmitOne();
    void EmitAged(int count, float age);

    std::vector<Particle> particles_;
    std::shared_ptr<Material> material_;
    Random random_;
    bool seeded_ = false;
    bool playing_ = false;
    float time_ = 0;
    float emitAccumulator_ = 0;

    friend void RegisterRenderTypes(reflect::TypeRegistry& registry);
};

}  // namespace platform
