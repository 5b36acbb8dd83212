#pragma once
// The colliders of one runtime, their contacts and the queries on them.
//
// Colliders register themselves when they wake (Awake) and leave when destroyed; only those that
// are enabled and on objects active in the hierarchy take part in anything. Registration order is
// the stable order of every answer: overlap queries list colliders in it, contact calls of one step
// come in the order of their pairs in it, ray-cast hits at equal distances keep it.
//
// Contacts (Step, run from the runtime's Physics slot after the components' FixedUpdate):
//   - a pair of colliders is in contact while their shapes interpenetrate;
//   - a pair reports only when at least one of the two belongs to a Rigidbody (on its object or an
//     ancestor) whose detectCollisions is set, and the two do not belong to the same body; two
//     static colliders never report (tiles side by side on a grid stay quiet);
//   - a pair with a trigger in it reports OnTriggerEnter / OnTriggerExit, any other pair
//     OnCollisionEnter / OnCollisionExit;
//   - each step first delivers the exits (pairs that no longer overlap, or where a collider was
//     disabled or its object deactivated), then the enters, each in pair order; a pair where a
//     collider was destroyed ends silently (there is nobody to tell about it);
//   - the calls go to both sides (see IContactHandler); a callback that disables, moves or
//     destroys colliders changes what the next step sees, not the calls of this one.
//
// The runtime of the current world owns its physics world; Current() creates it on first use and
// hooks it into that runtime's fixed step.
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Rect.h"
#include "platform/physics/QueryTriggerInteraction.h"
#include "platform/physics/RaycastHit.h"

namespace platform {

class Collider;
class Runtime;

namespace physics_detail {
struct WorldShape;
}

class PhysicsWorld : public std::enable_shared_from_this<PhysicsWorld> {
public:
    static constexpr int AllLayers = -1;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The physics world of the current runtime (null when no runtime is current).
    static PhysicsWorld* Current();
    static std::shared_ptr<PhysicsWorld> For(Runtime& runtime);

    void Register(Collider& collider);
    void Unregister(Collider& collider);
    size_t colliderCount() const { return colliders_.size(); }

    // One contact step (the Physics slot calls it).
    void Step();
    // Pairs in contact after the last step.
    size_t contactCount() const { return contacts_.size(); }

    // Queries against the colliders that take part now (see the Physics facade).
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, bool hitTriggers) const;
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask, bool hitTriggers) const;
    std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, int layerMask,
                                      bool hitTriggers) const;
    std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask, bool hitTriggers) const;
    std::vector<RaycastHit> BoxCastAll(Vector3 center, Vector3 halfExtents, Vector3 direction, Quaternion orientation,
                                       float maxDistance, int layerMask, bool hitTriggers) const;
    std::vector<RaycastHit> SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                          int layerMask, bool hitTriggers) const;

private:
    struct Entry {
        uint64_t serial;
        Collider* collider;
    };
    struct Contact {
        std::weak_ptr<Collider> a, b;
        bool trigger;
    };
    using PairKey = std::pair<uint64_t, uint64_t>;

    std::vector<Collider*> Participants(int layerMask, bool hitTriggers) const;
    std::vector<RaycastHit> SweepAll(const physics_detail::WorldShape& moving, Vector3 direction, float maxDistance, int layerMask,
                                     bool hitTriggers) const;

    std::vector<Entry> colliders_;  // sorted by serial
    std::map<PairKey, Contact> contacts_;
    bool stepping_ = false;
};

}  // namespace platform
