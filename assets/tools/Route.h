#pragma once
// A path through points in the scene: the points set on the component, or else its child objects
// in child order. Answers positions along the path, its ends, and the facing angle of a segment in
// the x-y plane (0 when facing up the y axis).
//
// A route without points answers its own position for every point and 0 for every angle.
#include <string_view>
#include <vector>

#include "assets/helpers/GeometryHelper.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/math/Vector.h"

namespace vantor::core {

class Route : public platform::Component {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }
    static constexpr std::string_view kTypeName = "Vantor.Core.Route";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<Route>& record);

    std::vector<platform::Ref<platform::Transform>> points;

    void Awake() override { Init(); }

    // Fills the points from the children when none are set.
    void Init() {
        if (!points.empty()) return;
        platform::Transform& own = transform();
        for (int i = 0; i < own.childCount(); ++i)
            if (platform::Transform* child = own.GetChild(i)) points.emplace_back(child);
    }

    platform::Vector3 GetStartPoint() {
        Init();
        return points.empty() ? OwnPosition() : PositionOf(0);
    }

    platform::Vector3 GetEndPoint() {
        Init();
        return points.empty() ? OwnPosition() : PositionOf(static_cast<int>(points.size()) - 1);
    }

    // From the start point to the end point, `time` clamped to 0..1.
    platform::Vector3 Evaluate(float time) { return platform::Vector3::Lerp(GetStartPoint(), GetEndPoint(), time); }

    // Along the segment from point `index` to point `index + 1`; the start point for an invalid index.
    platform::Vector3 Evaluate(float time, int index) {
        Init();
        if (!IsIndexValid(index)) return GetStartPoint();
        return platform::Vector3::Lerp(PositionOf(index), PositionOf(index + 1), time);
    }

    bool IsIndexValid(int index) {
        Init();
        const int count = static_cast<int>(points.size());
        if (index >= 0 && index + 1 < count) return true;
        platform::Log::Warning(platform::Format(
            "Cannot evaluate route with start index: <b>{0}</b>. Only <b>{1}</b> specified!", index, count));
        return false;
    }

    platform::Vector3 GetScale(int index) {
        IsIndexValid(index);
        return platform::Vector3(1.0f, 1.0f, 1.0f);
    }

    float GetLookAngle() {
        Init();
        if (points.empty()) return 0.0f;
        return helpers::GeometryHelper::LookRotation2D(platform::Vector2(GetEndPoint()),
                                                       platform::Vector2(GetStartPoint()), -90.0f);
    }

    float GetLookAngle(int index) {
        Init();
        if (!IsIndexValid(index)) return 0.0f;
        return helpers::GeometryHelper::LookRotation2D(platform::Vector2(PositionOf(index + 1)),
                                                       platform::Vector2(PositionOf(index)), -90.0f);
    }

private:
    platform::Vector3 OwnPosition() const { return transform().position(); }
    // A point destroyed since it was set stands at the route's own position.
    platform::Vector3 PositionOf(int index) const {
        platform::Transform* point = points[static_cast<size_t>(index)].Get();
        return point ? point->position() : OwnPosition();
    }
};

}  // namespace vantor::core
