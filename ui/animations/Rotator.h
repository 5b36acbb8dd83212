#pragma once
// Turns its object about its own z axis by `speed` degrees per second of real time.
#include <string_view>
#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/math/Quaternion.h"
#include "platform/runtime/Time.h"

namespace vantor::core {

class Rotator : public platform::Component {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::Update; }
    static constexpr std::string_view kTypeName = "Vantor.Core.Rotator";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<Rotator>& record);
    float speed = 360;

    void Update() override {
        const float angle = speed * platform::Time::unscaledDeltaTime();
        transform().SetLocalRotation(transform().localRotation() * platform::Quaternion::Euler({0, 0, angle}));
    }
};

}  // namespace vantor::core
