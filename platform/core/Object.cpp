/*
 * Gives each engine object a process-wide number and passes destruction on to the World it belongs
 * to, without setting the destruction flags itself.
 */
#include "platform/core/Object.h"

#include <atomic>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace platform {

namespace {
std::atomic<int32_t> nextInstanceId{1};

World* WorldOf(Object* object) {
    if (auto* go = dynamic_cast<GameObject*>(object)) return &go->world();
    // A component not attached to a scene object has no world, so both destroy calls leave it
    // alone.
    if (auto* c = dynamic_cast<Component*>(object)) return c->gameObject() ? &c->gameObject()->world() : nullptr;
    return nullptr;
}
}  // namespace

Object::Object() : instanceId_(nextInstanceId.fetch_add(1)) {}
Object::~Object() = default;

void Object::Destroy(Object* object) {
    if (!object || object->destroyed_) return;
    if (World* w = WorldOf(object)) w->RequestDestroy(*object);
}

void Object::DestroyImmediate(Object* object) {
    if (!object || object->destroyed_) return;
    if (World* w = WorldOf(object)) w->DestroyNow(*object);
}

}  // namespace platform
