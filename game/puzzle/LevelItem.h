#pragma once
// A pickup dropped by a gift tile: its model rises to `targetPos` and spins until the pickup is
// taken. Taking it (once) starts the coin flight of `fundsToGive` of its currency from `targetPos`,
// plays the take effect and sound, hides the model at once and the whole pickup once the effect
// has played. A pickup returned to its pool shows its model again and can be taken anew; a hide
// still pending from an earlier take does not touch it.
#include <memory>
#include <string_view>

#include "assets/links/AudioClipLink.h"
#include "assets/values/BigNumber.h"
#include "economy/core/FundsSourceLink.h"
#include "game/shell/ILevelChild.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/math/Vector.h"
#include "platform/render/ParticleSystem.h"
#include "ui/pools/View.h"

namespace tessary::core {

class LevelItem : public vantor::core::View, public qorvane::hypercasual::views::ILevelChild {
public:
    static constexpr std::string_view kTypeName = "Tessary.Core.LevelItem";
    static constexpr std::string_view kModuleName = "Tessary";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<LevelItem>& record);

    float rotateSpeed = 20;
    platform::Ref<platform::ParticleSystem> effectOnTake;
    platform::Ref<platform::GameObject> item;
    vantor::core::BigNumber fundsToGive;
    platform::AnimationCurve curve;
    float duration = 0;
    platform::Ref<platform::Transform> targetPos;
    std::shared_ptr<qorvane::core::FundsSourceLink> fundsSource;
    std::shared_ptr<vantor::core::AudioClipLink> pickupSound;
    bool rotateZ = false;

    using View::Init;
    // Spawned into a level: the model starts rising, the spin axis is chosen.
    void Init(qorvane::hypercasual::views::ILevelContext& controller) override;
    // Takes the pickup once; later calls do nothing.
    virtual void Take();
    // Moves the model's local position `delta` (0..1) of the way from where it is to targetPos.
    virtual void Animate(float delta);

    // Every frame: the rise (unscaled time) and the spin.
    void Process(float deltaTime) override;
    void ReturnToPool() override;

    bool Clicked() const { return clicked; }
    bool Rising() const { return riseTime >= 0; }
    platform::Vector3 RotationDir() const { return rotationDir; }

    void OnDestroy() override;

private:
    bool clicked = false;
    platform::Vector3 rotationDir;
    float riseTime = -1;  // < 0: not rising
    // Raised at every take and every return, so that a pending hide knows whether it still applies.
    unsigned takeGeneration = 0;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace tessary::core
