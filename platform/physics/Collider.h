#pragma once
// Base of the colliders: a shape on a scene object, in the object's local space, placed in the
// world by the object's transform (position, rotation, lossy scale). A collider takes part in
// contacts and queries while it is enabled and its object is active in the hierarchy.
//
// Shapes overlap only when they interpenetrate: boxes that merely share a face (tiles side by side
// on a grid) do not touch.
#include <memory>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Rect.h"
#include "platform/physics/RaycastHit.h"

namespace platform {

class PhysicsWorld;
class Rigidbody;

namespace physics_detail {
struct WorldShape;
}

class Collider : public Component {
public:
    FramePhase FramePhasesUsed() const override { return FramePhase::None; }
    static constexpr std::string_view kTypeName = "Platform.Collider";
    static constexpr std::string_view kModuleName = "Platform";
    // Its saved fields, for the type registry (abstract: no factory).
    static void Describe(json::RecordBuilder<Collider>& record);

    Collider();
    ~Collider() override;

    bool isTrigger = false;

    // The body on this object or the nearest ancestor (null for a static collider).
    Rigidbody* attachedRigidbody() const;
    // The world-space box around the shape.
    Bounds bounds() const;
    // This collider alone (enabled or not); the same rules as Physics::Raycast.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;
    // The point of the shape nearest to `point` (the point itself when inside).
    Vector3 ClosestPoint(Vector3 point) const;

    // Takes part in contacts and queries now.
    bool participates() const { return isActiveAndEnabled(); }
    // Registration order in the physics world (0 before registration).
    uint64_t serial() const { return serial_; }

    virtual physics_detail::WorldShape Shape() const = 0;

    void Awake() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    std::weak_ptr<PhysicsWorld> world_;
    uint64_t serial_ = 0;
};

}  // namespace platform
