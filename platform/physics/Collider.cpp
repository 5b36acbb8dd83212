/*
 * Ties a collider to the physics world of the current runtime and answers geometric questions
 * about this one shape. Awake registers it, OnDestroy or the destructor takes it out again, and
 * each question builds the shape afresh from the transform, so a moved object needs no update.
 */
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/json/RecordBuilder.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WorldShape.h"

namespace platform {

void Collider::Describe(json::RecordBuilder<Collider>& record) {
    record.Base<Component>().NoFactory().Field("isTrigger", &Collider::isTrigger);
}

Collider::Collider() = default;
// The world keeps a raw pointer to the collider, so it must leave the list here if OnDestroy did
// not run. After an earlier Unregister world_ is empty and nothing happens.
Collider::~Collider() {
    if (auto world = world_.lock()) world->Unregister(*this);
}

void Collider::Awake() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->Register(*this);
}

void Collider::OnDestroy() {
    if (auto world = world_.lock()) world->Unregister(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    GameObject* go = gameObject();
    return go ? go->GetComponentInParent<Rigidbody>(true) : nullptr;
}

Bounds Collider::bounds() const {
    if (!gameObject()) return {};
    return Shape().aabb;
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    // Shape() reads the transform, which needs an object; without one this counts as a miss and
    // `hit` stays as it was.
    if (!gameObject()) return false;
    auto found = physics_detail::Raycast(Shape(), ray.origin, ray.direction, maxDistance);
    if (!found) return false;
    hit.collider = const_cast<Collider*>(this);
    hit.point = found->point;
    hit.normal = found->normal;
    hit.distance = found->distance;
    return true;
}

Vector3 Collider::ClosestPoint(Vector3 point) const {
    if (!gameObject()) return point;
    return physics_detail::ClosestPoint(Shape(), point);
}

Transform* RaycastHit::transform() const { return collider && collider->gameObject() ? &collider->transform() : nullptr; }
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

GameObject* Collision::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* Collision::transform() const { return collider && collider->gameObject() ? &collider->transform() : nullptr; }

}  // namespace platform
