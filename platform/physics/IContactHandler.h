#pragma once
// Implemented by components that want to hear about physics contacts of their object. Each fixed
// step, after the components' FixedUpdate, the physics world finds which pairs of colliders began
// and stopped overlapping and calls these on every component (enabled or not, as the engine does)
// of both colliders' objects, and of the objects of their bodies when those differ. Each call runs
// inside a catch-and-log boundary. See PhysicsWorld for which pairs report.
namespace platform {

class Collider;
struct Collision;

class IContactHandler {
public:
    virtual ~IContactHandler() = default;
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
};

}  // namespace platform
