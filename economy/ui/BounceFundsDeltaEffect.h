#pragma once
// A bounce of the drawer when its balance grows: the scale follows `curve` while `currentScale`
// falls from 1 to 0 at `stiffness` per second of real time.
#include <string_view>

#include "economy/ui/IFundsDeltaEffect.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::utils::ui {

class BounceFundsDeltaEffect : public platform::Component, public IFundsDeltaEffect {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::Update; }
    static constexpr std::string_view kTypeName = "Qorvane.Utils.UI.BounceFundsDeltaEffect";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<BounceFundsDeltaEffect>& record);

    platform::AnimationCurve curve;
    float stiffness = 10.0f;
    float currentScale = 0.0f;

    void Process(platform::Transform* drawer, const vantor::core::BigNumber& oldValue,
                 const vantor::core::BigNumber& newValue) override;
    void Update() override;
};

}  // namespace qorvane::utils::ui
