#pragma once
#include <string_view>

#include "platform/json/RecordBuilderFwd.h"
#include "platform/physics/Collider.h"

namespace platform {

// A box: `center` and `size` in the object's local space.
class BoxCollider : public Collider {
public:
    static constexpr std::string_view kTypeName = "Platform.BoxCollider";
    static constexpr std::string_view kModuleName = "Platform";
    // Its saved fields, for the type registry.
    static void Describe(json::RecordBuilder<BoxCollider>& record);

    Vector3 center;
    Vector3 size = Vector3::one();

    physics_detail::WorldShape Shape() const override;
};

}  // namespace platform
