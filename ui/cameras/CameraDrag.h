#pragma once
// A free drag of the view within `bounds` (taken as centred on the origin), with inertia after the
// release. Nothing happens with the pointer before the App is initialised.
#include <string_view>
#include "platform/json/RecordBuilderFwd.h"
#include "ui/cameras/IsometricCameraHandler.h"

namespace vantor::core {

class CameraDrag : public IsometricCameraHandler {
public:
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<CameraDrag>& record);
    platform::FramePhase FramePhasesUsed() const override {
        return platform::FramePhase::Update | platform::FramePhase::LateUpdate;
    }
    static constexpr std::string_view kTypeName = "Vantor.Core.CameraDrag";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    float damping = 1;
    platform::Bounds bounds{platform::Vector3::zero(), platform::Vector3::one()};
    float dragStartThresholdDistance = 0.1f;
    float dragSpeed = 20;

    platform::Vector3 GetClampedPosition(platform::Vector3 position) const;
    void Move(platform::Vector3 delta);
    void Update() override;

    platform::Vector3 DragVelocity() const { return dragVelocity; }

protected:
    void OnInit() override {}

private:
    platform::Vector3 pressedScreenPoint;
    platform::Vector3 pressedPoint;
    platform::Vector3 dragVelocity;
};

}  // namespace vantor::core
