/*
 * Keeps the colliders of one runtime, reports which pairs began or stopped overlapping, and
 * answers ray, overlap and sweep queries. A step takes a snapshot of the participating shapes,
 * sweeps them along x, compares the overlapping pairs with those of the step before and then calls
 * the contact handlers. The queries share one filter for participation, triggers and layers. The
 * collider list stays sorted by serial, which allows binary search on removal and gives
 * registration order wherever results tie.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Guarded.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/IContactHandler.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WorldShape.h"
#include "platform/runtime/Runtime.h"

namespace platform {

namespace {

// One counter serves all worlds, so no two registrations share a serial. It starts at 1, which
// leaves 0 for a collider that was never registered.
uint64_t NextSerial() {
    static uint64_t next = 0;
    return ++next;
}

// Links a runtime to its world without owning it. Once the world is gone the entry expires and
// For() drops it, so a later runtime at the same address gets a world of its own.
struct Registered {
    Runtime* runtime;
    std::weak_ptr<PhysicsWorld> world;
};

std::vector<Registered>& Registry() {
    static std::vector<Registered> registry;
    return registry;
}

// AllLayers is tested first, so it also admits layers outside 0..31, for which the mask has no
// bit. Otherwise a mask of 5 (binary 101) admits layers 0 and 2.
bool InMask(int layer, int layerMask) {
    if (layerMask == PhysicsWorld::AllLayers) return true;
    if (layer < 0 || layer > 31) return false;
    return ((static_cast<unsigned>(layerMask) >> layer) & 1u) != 0;
}

// Every component of the collider's object, and of its body's object when that is another one,
// that implements the contact hooks.
std::vector<std::shared_ptr<Component>> Handlers(const Collider& collider) {
    // The list is complete before any handler runs and holds shared pointers, so a handler that
    // adds or removes components does not disturb the loop in Tell.
    std::vector<std::shared_ptr<Component>> out;
    auto add = [&out](const GameObject* go) {
        if (!go) return;
        for (const auto& c : go->components())
            if (!c->destroyed() && dynamic_cast<IContactHandler*>(c.get())) out.push_back(c);
    };
    GameObject* own = collider.gameObject();
    add(own);
    // Without the comparison, a body on the collider's own object would make its handlers hear
    // each contact twice.
    if (Rigidbody* body = collider.attachedRigidbody(); body && body->gameObject() != own) add(body->gameObject());
    return out;
}

void Tell(Collider& self, Collider& other, bool trigger, bool enter) {
    Collision collision;
    collision.collider = &other;
    collision.rigidbody = other.attachedRigidbody();
    for (const auto& component : Handlers(self)) {
        // Checked again before each handler, because an earlier one may have destroyed this
        // component or either collider.
        if (component->destroyed() || !Object::IsAlive(&other) || !Object::IsAlive(&self)) continue;
        auto* handler = dynamic_cast<IContactHandler*>(component.get());
        CallGuarded([&] {
            if (trigger) {
                if (enter) handler->OnTriggerEnter(other);
                else handler->OnTriggerExit(other);
            } else {
                if (enter) handler->OnCollisionEnter(collision);
                else handler->OnCollisionExit(collision);
            }
        });
    }
}

}  // namespace

PhysicsWorld::PhysicsWorld() = default;

PhysicsWorld::~PhysicsWorld() {
    for (const Entry& e : colliders_) e.collider->world_.reset();
}

std::shared_ptr<PhysicsWorld> PhysicsWorld::For(Runtime& runtime) {
    auto& registry = Registry();
    std::erase_if(registry, [](const Registered& r) { return r.world.expired(); });
    for (const auto& r : registry)
        if (r.runtime == &runtime)
            if (auto world = r.world.lock()) return world;
    // Register takes weak_from_this(), which is empty unless a shared_ptr owns the world.
    auto world = std::make_shared<PhysicsWorld>();
    // The runtime's fixed-step hook owns the world: it lives as long as that runtime.
    runtime.AddHook(FrameSlot::Physics, [world] { world->Step(); });
    registry.push_back({&runtime, world});
    return world;
}

PhysicsWorld* PhysicsWorld::Current() {
    Runtime* runtime = Runtime::Current();
    return runtime ? For(*runtime).get() : nullptr;
}

void PhysicsWorld::Register(Collider& collider) {
    // Registering again in the same world keeps the old serial, and with it the collider's place
    // in the order.
    if (collider.world_.lock().get() == this) return;
    if (auto previous = collider.world_.lock()) previous->Unregister(collider);
    // A new serial is larger than all earlier ones, so appending keeps the list sorted for the
    // search in Unregister. A collider that changes worlds goes to the end of the new world's
    // order.
    collider.serial_ = NextSerial();
    collider.world_ = weak_from_this();
    colliders_.push_back({collider.serial_, &collider});
}

void PhysicsWorld::Unregister(Collider& collider) {
    auto it = std::lower_bound(colliders_.begin(), colliders_.end(), collider.serial_,
                               [](const Entry& e, uint64_t s) { return e.serial < s; });
    // lower_bound yields the first serial not below the wanted one, which may belong to another
    // collider; the pointer check keeps that one from being erased.
    if (it != colliders_.end() && it->collider == &collider) colliders_.erase(it);
    collider.world_.reset();
}

void PhysicsWorld::Step() {
    if (stepping_) return;  // a contact callback asking for another step
    stepping_ = true;

    // Shape and body are worked out once per step and reused for every pair the collider is tested
    // in.
    struct Live {
        Collider* collider;
        physics_detail::WorldShape shape;
        Rigidbody* body;
    };
    std::vector<Live> live;
    live.reserve(colliders_.size());
    for (const Entry& e : colliders_) {
        Collider* c = e.collider;
        if (!c->participates()) continue;
        Live l{c, c->Shape(), c->attachedRigidbody()};
        if (!l.shape.valid()) continue;
        live.push_back(l);
    }

    // Sweep along x over the world boxes.
    std::vector<size_t> order(live.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return live[a].shape.aabb.min().x < live[b].shape.aabb.min().x; });

    std::map<PairKey, Contact> current;
    for (size_t oi = 0; oi < order.size(); ++oi) {
        const Live& a = live[order[oi]];
        const float aMaxX = a.shape.aabb.max().x;
        for (size_t oj = oi + 1; oj < order.size(); ++oj) {
            const Live& b = live[order[oj]];
            // The boxes are sorted by their lower x, so all later ones start at least as far right
            // and the search can end. With `a` ending at x = 2, a box starting at 2 merely touches
            // and is left out too.
            if (b.shape.aabb.min().x >= aMaxX) break;
            if (!a.body && !b.body) continue;
            // Two null bodies were ruled out just above, so equality means one shared body, whose
            // own colliders do not report each other.
            if (a.body == b.body) continue;
            if ((a.body && !a.body->detectCollisions) || (b.body && !b.body->detectCollisions)) continue;
            if (!physics_detail::Overlap(a.shape, b.shape)) continue;
            Collider* first = a.collider;
            Collider* second = b.collider;
            // The lower serial goes first, so a pair has one key whichever side the sweep meets
            // first: 7 and 3 always give {3, 7}. Otherwise two colliders that swap places along x
            // would seem to part and meet again.
            if (second->serial() < first->serial()) std::swap(first, second);
            current[{first->serial(), second->serial()}] =
                Contact{std::static_pointer_cast<Collider>(first->shared_from_this()),
                        std::static_pointer_cast<Collider>(second->shared_from_this()),
                        first->isTrigger || second->isTrigger};
        }
    }

    std::vector<Contact> exits, enters;
    for (const auto& [key, contact] : contacts_) {
        auto it = current.find(key);
        // A pair that still overlaps but whose trigger flag changed lands in both lists: it exits
        // under the old kind and enters under the new one.
        if (it == current.end() || it->second.trigger != contact.trigger) exits.push_back(contact);
    }
    for (const auto& [key, contact] : current) {
        auto it = contacts_.find(key);
        if (it == contacts_.end() || it->second.trigger != contact.trigger) enters.push_back(contact);
    }
    // The lists hold their own copies, so the map can move before the callbacks run. It is what
    // the next step compares against.
    contacts_ = std::move(current);

    auto deliver = [](const Contact& contact, bool enter) {
        // Contacts hold weak references, so a remembered pair keeps no collider alive. If either
        // side has gone, the pair ends without a callback.
        auto a = contact.a.lock(), b = contact.b.lock();
        if (!a || !b || a->destroyed() || b->destroyed()) return;
        Tell(*a, *b, contact.trigger, enter);
        Tell(*b, *a, contact.trigger, enter);
    };
    // All exits go out before the first enter, so a change of kind arrives as an exit followed by
    // an enter.
    for (const auto& c : exits) deliver(c, false);
    for (const auto& c : enters) deliver(c, true);
    stepping_ = false;
}

// Walks the list in serial order. The overlap queries return that order as it is, and the stable
// sorts of the ray and sweep queries keep it for equal distances.
std::vector<Collider*> PhysicsWorld::Participants(int layerMask, bool hitTriggers) const {
    std::vector<Collider*> out;
    for (const Entry& e : colliders_) {
        Collider* c = e.collider;
        if (!c->participates()) continue;
        if (!hitTriggers && c->isTrigger) continue;
        if (!InMask(c->gameObject()->layer(), layerMask)) continue;
        out.push_back(c);
    }
    return out;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                                 bool hitTriggers) const {
    std::vector<RaycastHit> hits;
    for (Collider* c : Participants(layerMask, hitTriggers)) {
        auto found = physics_detail::Raycast(c->Shape(), ray.origin, ray.direction, maxDistance);
        if (!found) continue;
        hits.push_back({c, found->point, found->normal, found->distance});
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

// Takes the front of the sorted list, so the nearest hit and the choice among ties agree with
// RaycastAll; the cost is a test of every participant.
bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, bool hitTriggers) const {
    auto hits = RaycastAll(ray, maxDistance, layerMask, hitTriggers);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                                int layerMask, bool hitTriggers) const {
    // The query becomes a shape like a collider's own and goes through the same Overlap test as
    // the contact step.
    const auto query = physics_detail::WorldShape::Box(center, halfExtents, orientation);
    std::vector<Collider*> out;
    for (Collider* c : Participants(layerMask, hitTriggers))
        if (physics_detail::Overlap(query, c->Shape())) out.push_back(c);
    return out;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, int layerMask,
                                                   bool hitTriggers) const {
    const auto query = physics_detail::WorldShape::Sphere(center, radius);
    std::vector<Collider*> out;
    for (Collider* c : Participants(layerMask, hitTriggers))
        if (physics_detail::Overlap(query, c->Shape())) out.push_back(c);
    return out;
}

}  // namespace platform

namespace platform {

std::vector<RaycastHit> PhysicsWorld::SweepAll(const physics_detail::WorldShape& moving, Vector3 direction,
                                               float maxDistance, int layerMask, bool hitTriggers) const {
    // Path order: what the shape starts in, then by distance, then registration order.
    std::vector<std::pair<bool, RaycastHit>> found;
    // Only the heading of `direction` counts: (0, 0, 5) and (0, 0, 1) sweep the same path, and
    // maxDistance alone limits its length.
    const Vector3 dir = direction.Normalized();
    for (Collider* c : Participants(layerMask, hitTriggers)) {
        auto hit = physics_detail::Sweep(moving, dir, maxDistance, c->Shape());
        if (!hit) continue;
        found.push_back({!hit->initial, RaycastHit{c, hit->point, hit->normal, hit->distance}});
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        // The flag is false for a collider overlapped at the start, and those go ahead of all
        // others, even of a hit at distance 0. With A overlapped at the start, B at 0.5 and C at
        // 0.2, the order is A, C, B.
        if (a.first != b.first) return !a.first;
        return a.second.distance < b.second.distance;
    });
    std::vector<RaycastHit> hits;
    hits.reserve(found.size());
    for (auto& f : found) hits.push_back(f.second);
    return hits;
}

std::vector<RaycastHit> PhysicsWorld::BoxCastAll(Vector3 center, Vector3 halfExtents, Vector3 direction,
                                                 Quaternion orientation, float maxDistance, int layerMask,
                                                 bool hitTriggers) const {
    const auto shape = physics_detail::WorldShape::Box(center, halfExtents, orientation);
    return SweepAll(shape, direction, maxDistance, layerMask, hitTriggers);
}

std::vector<RaycastHit> PhysicsWorld::SphereCastAll(Vector3 origin, float radius, Vector3 direction,
                                                    float maxDistance, int layerMask, bool hitTriggers) const {
    // Differs from the box cast only in the shape; filter, path and ordering are those of
    // SweepAll.
    const auto shape = physics_detail::WorldShape::Sphere(origin, radius);
    return SweepAll(shape, direction, maxDistance, layerMask, hitTriggers);
}

}  // namespace platform
