#pragma once
#include <string_view>

#include "platform/json/RecordBuilderFwd.h"
#include "platform/physics/Collider.h"

namespace platform {

// A sphere: `center` in the object's local space and `radius`, scaled by the largest component of
// the object's lossy scale.
class SphereCollider : public Collider {
public:
    static constexpr std::string_view kTypeName = "Platform.SphereCollider";
    static constexpr std::string_view kModuleName = "Platform";
    // Its saved fields, for the type registry.
    static void Describe(json::RecordBuilder<SphereCollider>& record);

    Vector3 center;
    float radius = 0.5f;

    physics_detail::WorldShape Shape() const override;
};

}  // namespace platform
