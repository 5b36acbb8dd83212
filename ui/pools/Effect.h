#pragma once
// Plays copies of a particle effect from a pool: each Play takes a copy (the pool grows when every
// copy is busy), moves it to the point, starts it, and gives it back after the effect's main
// duration of real time.
#include <memory>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/math/Vector.h"
#include "platform/render/ParticleSystem.h"
#include "ui/pools/BehaviourPool.h"

namespace vantor::utils {

class Effect : public platform::Component {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }
    static constexpr std::string_view kTypeName = "Vantor.Utils.Effect";
    static constexpr std::string_view kModuleName = "Vantor.Utils";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<Effect>& record);

    int capacity = 5;
    platform::Ref<platform::ParticleSystem> fx;

    void Awake() override { Init(); }
    // Makes the pool (copies of fx under this object) and warms it up, once.
    void Init();
    void Play(platform::Vector3 point);

    vantor::core::BehaviourPool<platform::ParticleSystem>* pool() const { return pool_.get(); }

private:
    std::shared_ptr<vantor::core::BehaviourPool<platform::ParticleSystem>> pool_;
};

}  // namespace vantor::utils
