/*
 * Static front for the physics world of the current runtime. A query looks that world up, turns
 * the three-way trigger setting into a plain yes or no and passes its other arguments through;
 * without a world it returns false, zero or an empty list.
 */
#include "platform/physics/Physics.h"

#include <algorithm>

#include "platform/physics/PhysicsWorld.h"

namespace platform {

namespace {
// One value for the whole process, not one per runtime: a change stays in force when the current
// runtime changes.
bool gQueriesHitTriggers = true;
}

bool Physics::queriesHitTriggers() { return gQueriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool value) { gQueriesHitTriggers = value; }

bool Physics::HitTriggers(QueryTriggerInteraction triggers) {
    switch (triggers) {
        case QueryTriggerInteraction::Ignore: return false;
        case QueryTriggerInteraction::Collide: return true;
        // UseGlobal, the default argument of the queries, ends up here. The flag is read during
        // each query, so a change affects the next one.
        default: return gQueriesHitTriggers;
    }
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    PhysicsWorld* world = PhysicsWorld::Current();
    // Without a world the && stops before the call, so `hit` keeps the caller's old contents; a
    // miss leaves it alone as well.
    return world && world->Raycast(ray, hit, maxDistance, layerMask, HitTriggers(triggers));
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(ray, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    PhysicsWorld* world = PhysicsWorld::Current();
    return world ? world->RaycastAll(ray, maxDistance, layerMask, HitTriggers(triggers)) : std::vector<RaycastHit>{};
}

int Physics::RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance, int layerMask,
                             QueryTriggerInteraction triggers) {
    // The full sorted list is built first, so that cutting it off keeps the nearest hits: with 5
    // hits and room for 3, the nearest 3 are copied and 3 is returned. An empty span gives 0.
    auto hits = RaycastAll(ray, maxDistance, layerMask, triggers);
    const size_t n = std::min(hits.size(), results.size());
    std::copy_n(hits.begin(), n, results.begin());
    return int(n);
}

std::vector<Collider*> Physics::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, int layerMask,
                                           QueryTriggerInteraction triggers) {
    PhysicsWorld* world = PhysicsWorld::Current();
    return world ? world->OverlapBox(center, halfExtents, orientation, layerMask, HitTriggers(triggers))
                 : std::vector<Collider*>{};
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    PhysicsWorld* world = PhysicsWorld::Current();
    return world ? world->OverlapSphere(center, radius, layerMask, HitTriggers(triggers)) : std::vector<Collider*>{};
}

std::vector<RaycastHit> Physics::BoxCastAll(Vector3 center, Vector3 halfExtents, Vector3 direction,
                                            Quaternion orientation, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    PhysicsWorld* world = PhysicsWorld::Current();
    return world ? world->BoxCastAll(center, halfExtents, direction, orientation, maxDistance, layerMask,
                                     HitTriggers(triggers))
                 : std::vector<RaycastHit>{};
}

std::vector<RaycastHit> Physics::SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                               int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* world = PhysicsWorld::Current();
    return world ? world->SphereCastAll(origin, radius, direction, maxDistance, layerMask, HitTriggers(triggers))
                 : std::vector<RaycastHit>{};
}

// Step returns at once while the same world is already stepping, so a call from one of its contact
// callbacks does nothing.
void Physics::Simulate() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->Step();
}

}  // namespace platform
