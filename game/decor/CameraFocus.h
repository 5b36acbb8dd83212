#pragma once
// Fits the main orthographic camera to an authored box: one frame after the component is created
// the camera's size is chosen so that the box fills the view (its height when the screen is wide
// enough, else its width), and the camera moves over the box's centre, keeping its own z.
//
// `bounds` is authored in the component's local space; its centre is carried into the world
// through the component's transform.
#include <string_view>

#include "platform/core/Component.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/math/Rect.h"

namespace platform {
class Camera;
}

namespace qorvane::hypercasual::behaviours {

class CameraFocus : public platform::Component {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }
    static constexpr std::string_view kTypeName = "Qorvane.HyperCasual.Behaviours.CameraFocus";
    static constexpr std::string_view kModuleName = "Qorvane.HyperCasual";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<CameraFocus>& record);

    platform::Bounds bounds;

    // The orthographic size that shows a box of `width` x `height` on a screen of `aspect`.
    static float OrthographicSizeFor(float width, float height, float aspect);

    // Sizes and moves the camera for `bounds` now.
    void Focus(platform::Camera& camera) const;

    // Authoring: `bounds` becomes the box around every renderer under this object whose object
    // carries a CameraFocusTarget, and their non-trigger colliders. Not called while the game runs.
    void SnapToChildren();

    void Awake() override;

protected:
    bool ReceivesFrameCalls() const override { return false; }
};

}  // namespace qorvane::hypercasual::behaviours
