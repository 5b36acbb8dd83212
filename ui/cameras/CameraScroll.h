#pragma once
// A vertical scroll with inertia whose view size adapts to the screen's aspect ratio: between
// minWidth and maxWidth the view keeps referenceHeight; outside them the width is kept instead.
#include <string_view>
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "ui/cameras/ICameraLimitHandler.h"
#include "ui/cameras/IsometricCameraHandler.h"

namespace vantor::core {

class CameraScroll : public IsometricCameraHandler {
public:
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<CameraScroll>& record);
    platform::FramePhase FramePhasesUsed() const override {
        return platform::FramePhase::Update | platform::FramePhase::LateUpdate;
    }
    static constexpr std::string_view kTypeName = "Vantor.Core.CameraScroll";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    float damping = 1;
    float maxWidth = 5;
    float minWidth = 5;
    float referenceHeight = 5;
    float topPadding = 5;
    float bottomPadding = 5;
    float scrollStartThresholdDistance = 0.1f;
    float scrollSpeed = 10;

    void AdjustAspect();
    float GetClampedPositionY(float y);
    void Move(float delta);
    void Update() override;

    float DragVelocity() const { return dragVelocity; }

protected:
    void OnInit() override;

private:
    platform::Ref<ICameraLimitHandler> limitHandler;
    float prevAspect = 0;
    float prevScrollPos = 0;
    float tapPosition = 0;
    float dragVelocity = 0;
};

}  // namespace vantor::core
