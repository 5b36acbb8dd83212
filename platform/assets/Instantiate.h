#pragma once
// Copies of object templates and of live scene objects, as the engine's Instantiate does.
//
// The copy has the original's hierarchy: names (the root's with "(Clone)" appended), active flags,
// tags, layers, local transforms and, for every component, a new component of the same registered
// type with the same enabled flag and the values of every field in its field table. References
// (Ref<T> fields) that point into the copied hierarchy are remapped to the matching object or
// component of the copy; references to anything outside it are kept. Awake and OnEnable run after
// the whole copy is built, down the tree in the engine's order (when the copy is active).
//
// A component whose type is not registered (or has no factory) cannot be copied: the call throws an
// InvalidOperationException and leaves nothing behind.
#include "platform/core/GameObject.h"
#include "platform/reflect/TypeRegistry.h"

namespace platform {

class ObjectTemplate;
class Transform;

// A copy of `original` and its children under `parent` (null: a root of the active scene), keeping
// the original's local position, rotation and scale.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                        const reflect::TypeRegistry& registry = reflect::TypeRegistry::Default());
// A copy of a loaded template. Throws InvalidOperationException for a destroyed template.
GameObject* Instantiate(const ObjectTemplate& original, Transform* parent = nullptr,
                        const reflect::TypeRegistry& registry = reflect::TypeRegistry::Default());

// The copy's counterpart of a component: copies the component's whole object and returns the
// component T at the same place in the copy.
template <typename T>
T* Instantiate(const T* component, Transform* parent = nullptr,
               const reflect::TypeRegistry& registry = reflect::TypeRegistry::Default())
    requires(std::is_base_of_v<Component, T> && !std::is_same_v<T, GameObject>)
{
    if (!component || !component->gameObject()) return nullptr;
    const GameObject* source = component->gameObject();
    const auto& comps = source->components();
    size_t index = 0;
    while (index < comps.size() && comps[index].get() != component) ++index;
    GameObject* copy = Instantiate(source, parent, registry);
    if (!copy || index >= copy->components().size()) return nullptr;
    return dynamic_cast<T*>(copy->components()[index].get());
}

}  // namespace platform
