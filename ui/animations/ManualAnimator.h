#pragma once
// Poses the object's animation player at a chosen moment of a state on layer 0. A time of about 1
// is posed at 0.99 by state index and at 0.999 by state name; a negative time at 0.
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"

namespace vantor::core {

class ManualAnimator : public platform::Component {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }
    static constexpr std::string_view kTypeName = "Vantor.Core.ManualAnimator";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<ManualAnimator>& record);

    platform::Ref<platform::Animator> anim;
    std::vector<std::string> stateNames;
    // The players' hash codes of stateNames, index for index (FillStateHashes computes them).
    std::vector<int> stateHashes;

    platform::Animator* Animator();
    bool IsAnimating();
    void SetAnimating(bool value);

    static float Normalize(float time);
    void Evaluate(float timeNormalized, std::string_view stateName);
    // An index outside stateHashes logs an error and poses nothing.
    void Evaluate(float timeNormalized, int stateIndex);
    void FillStateHashes();
};

}  // namespace vantor::core
