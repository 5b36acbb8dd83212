/*
 * Builds scene objects, attaches components and answers hierarchy questions through the Transform.
 * Ownership runs downwards by shared_ptr, from a scene's roots or a parent's child list to the
 * object and on to its components, while the links back up are raw pointers. Links are completed
 * before the world is notified, because that is where component callbacks can start.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Guarded.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"

namespace platform {

GameObject::GameObject(World& world, std::string name) : world_(&world) { name_ = std::move(name); }

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent, std::shared_ptr<Transform> transform,
                               bool active) {
    // A parent's world wins over the current one, so a tree never spans two worlds.
    World* world = parent && parent->gameObject() ? &parent->gameObject()->world() : World::Current();
    if (!world) throw InvalidOperationException("No world is current: create a Runtime (or a World) first");
    if (!transform) transform = std::make_shared<Transform>();
    // This check and the next run before anything is linked, so a throw leaves the parent and the
    // scene untouched.
    if (transform->gameObject_) throw ArgumentException("The transform already belongs to a scene object");
    if (parent && (parent->destroyed() || !parent->gameObject()))
        throw InvalidOperationException("Cannot create a scene object under a destroyed parent");

    // The constructor is private, which rules out std::make_shared.
    std::shared_ptr<GameObject> go(new GameObject(*world, std::move(name)));
    GameObject* raw = go.get();
    transform->gameObject_ = raw;
    raw->transform_ = transform.get();
    raw->components_.push_back(transform);
    raw->activeSelf_ = active;

    if (parent) {
        transform->parent_ = parent;
        // The parent's list now shares ownership, which keeps `raw` valid after the local `go` is
        // gone.
        parent->children_.push_back(go);
        // An active child of an inactive parent has activeSelf true but activeInHierarchy false.
        raw->activeInHierarchy_ = active && parent->gameObject()->activeInHierarchy();
    } else {
        Scene& scene = world->scenes().targetScene();
        scene.roots_.push_back(go);
        raw->scene_ = &scene;
        raw->activeInHierarchy_ = active;
    }
    world->OnComponentAdded(*transform);
    // Iterates over a copy, because a callback may add components to the parent and so invalidate
    // the live vector. The copied pointers also keep each component alive during its call.
    if (parent)
        for (auto& c : std::vector<std::shared_ptr<Component>>(parent->gameObject()->components_))
            CallGuarded([&] { c->OnTransformChildrenChanged(); });
    return raw;
}

Scene* GameObject::scene() const {
    if (destroyed()) return nullptr;
    const Transform* t = transform_;
    while (t->parent()) t = t->parent();
    // Only roots store their scene, so moving up to the topmost Transform gives the answer at any
    // depth.
    return t->gameObject()->scene_;
}

// Changes only the object's own flag here; RefreshActive is left to bring the hierarchy state in
// line.
void GameObject::SetActive(bool value) {
    if (activeSelf_ == value || destroyed()) return;
    activeSelf_ = value;
    world_->RefreshActive(*this);
}

Component* GameObject::AddComponent(std::shared_ptr<Component> component) {
    if (!component) throw ArgumentException("Cannot add a null component");
    // destroyed() is tested as well because a destroyed component may have lost its gameObject_
    // and would otherwise look new.
    if (component->gameObject_ || component->destroyed())
        throw ArgumentException("The component already belongs to a scene object");
    // The cast also catches classes derived from Transform.
    if (dynamic_cast<Transform*>(component.get()))
        throw ArgumentException("A scene object has exactly one Transform");
    if (destroyed()) throw InvalidOperationException("Cannot add a component to a destroyed scene object");
    // Taken before the move below empties `component`.
    Component* raw = component.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(component));
    // Comes last so that an Awake run from here finds its object set and itself in the component
    // list.
    world_->OnComponentAdded(*raw);
    return raw;
}

int GameObject::childCount() const { return transform_->childCount(); }

GameObject* GameObject::GetChildObject(int index) const {
    Transform* t = transform_->GetChild(index);
    return t ? t->gameObject() : nullptr;
}

GameObject* GameObject::parentObject() const {
    Transform* p = transform_->parent();
    return p ? p->gameObject() : nullptr;
}

// Compares addresses only and never dereferences `component`.
std::shared_ptr<Component> GameObject::SharedComponent(const Component* component) const {
    for (auto& c : components_)
        if (c.get() == component) return c;
    return nullptr;
}

}  // namespace platform
