#pragma once
// Pins its object to one of nine points of the camera's visible rectangle (plus an offset). The
// object is placed when the camera's aspect ratio changes (and at the first late step), not when
// the camera moves.
#include <string_view>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/math/Vector.h"
#include "platform/render/Camera.h"

namespace vantor::core {

class CameraAnchor : public platform::Component {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::LateUpdate; }
    static constexpr std::string_view kTypeName = "Vantor.Core.CameraAnchor";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<CameraAnchor>& record);
    enum class AnchorType : int {
        UpperLeft = 0,
        UpperCenter = 1,
        UpperRight = 2,
        MiddleLeft = 3,
        MiddleCenter = 4,
        MiddleRight = 5,
        LowerLeft = 6,
        LowerCenter = 7,
        LowerRight = 8,
    };

    AnchorType type = AnchorType::UpperCenter;
    platform::Vector2 offset;
    float aspect = 0;
    platform::Ref<platform::Camera> cam;

    void LateUpdate() override;
};

}  // namespace vantor::core
