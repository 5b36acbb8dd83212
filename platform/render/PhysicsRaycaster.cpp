/*
 * Keeps itself registered with the current event system and answers its pointer queries with hits
 * on physics colliders. Attach runs on enabling and on each Update, so a change of event system is
 * followed by the next update; OnDisable undoes the registration.
 */
#include "platform/render/PhysicsRaycaster.h"

#include "platform/json/RecordBuilder.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"

namespace platform {

void PhysicsRaycaster::Attach() {
    ui::EventSystem* current = ui::EventSystem::current();
    // Nothing to do in the usual frame, or while there is no system at all. Past this point the
    // old system is left before the new one is joined, so one registration is held at a time.
    if (current == system_.Get()) return;
    if (ui::EventSystem* old = system_.Get()) old->RemoveRaycaster(this);
    system_.Reset(current);
    if (current) current->AddRaycaster(this);
}

void PhysicsRaycaster::OnEnable() { Attach(); }
void PhysicsRaycaster::Update() { Attach(); }

void PhysicsRaycaster::OnDisable() {
    if (ui::EventSystem* old = system_.Get()) old->RemoveRaycaster(this);
    system_.Reset();
}

void PhysicsRaycaster::Raycast(Vector2 screenPosition, std::vector<ui::RaycastResult>& results) {
    const Camera* camera = GetComponent<Camera>();
    if (!camera || !camera->isActiveAndEnabled() || !isActiveAndEnabled()) return;
    if (!camera->pixelRect().Contains(screenPosition)) return;
    const Ray ray = camera->ScreenPointToRay({screenPosition.x, screenPosition.y, 0});
    // The ray's length is the depth between the clip planes: near 0.3 and far 1000 give 999.7.
    const float range = camera->farClipPlane() - camera->nearClipPlane();
    // A layer must be in both masks. The default eventMask of -1 has all bits set, so the culling
    // mask alone decides.
    for (const RaycastHit& hit : Physics::RaycastAll(ray, range, eventMask & camera->cullingMask())) {
        if (!hit.collider || !hit.collider->gameObject()) continue;
        ui::RaycastResult r;
        r.gameObject = hit.collider->gameObject();
        r.isUI = false;
        r.distance = hit.distance;
        r.screenPosition = screenPosition;
        r.worldPosition = hit.point;
        // Hits are appended, which keeps the results already in the list.
        results.push_back(r);
    }
}

void PhysicsRaycaster::Describe(json::RecordBuilder<PhysicsRaycaster>& record) {
    record.Base<Component>().Field("eventMask", &PhysicsRaycaster::eventMask);
}

}  // namespace platform
