#pragma once
// A scene object: name, tag, layer, active flag, a Transform and components.
//
// Creation: GameObject::Create(name, parent) makes an active object in the current World (see
// World::Current()); without a parent it becomes a root object of the active scene. The object is
// owned by its scene (roots) or its parent; the returned pointer stays valid until the object is
// destroyed and released (hold a Ref<GameObject> across frames).
//
// To build a tree before its components wake (as instantiating a template does), create the root
// inactive (Create(name, parent, nullptr, false)), add components and set their fields, then
// activate it: Awake and OnEnable run then, down the tree in pre-order.
//
// Lookup by type uses dynamic_cast, so T can be an interface that components implement. The
// *InChildren forms walk the object and its descendants in pre-order (hierarchy order) and skip
// objects inactive in the hierarchy unless includeInactive is set.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Errors.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {

class Scene;
class Transform;
class World;

class GameObject final : public Object {
public:
    // Creates an active object under `parent` (or a root of the active scene). TTransform lets a
    // layer give its objects a derived transform (a UI rect transform). Throws
    // InvalidOperationException when no World is current.
    template <typename TTransform = Transform>
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    // With its transform given (null: a plain Transform). An object created inactive wakes only
    // when activated, so a tree can be filled in first.
    static GameObject* Create(std::string name, Transform* parent, std::shared_ptr<Transform> transform,
                              bool active = true);

    ~GameObject() override;

    Transform& transform() const { return *transform_; }
    World& world() const { return *world_; }
    // The scene of its root object (null after destruction).
    Scene* scene() const;

    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activating runs Awake (first time) and OnEnable down the newly active subtree; deactivating
    // runs OnDisable there and stops the routines of its components.
    void SetActive(bool value);

    // Adds a component; when the object is active in the hierarchy its Awake (and OnEnable when
    // enabled) run inside this call.
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AddComponent(std::shared_ptr<Component>(std::move(c)));
        return raw;
    }
    // Type-erased form for data-driven creation. Throws InvalidArgumentException for null or for a
    // component that already belongs to an object.
    Component* AddComponent(std::shared_ptr<Component> component);

    template <typename T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) out.push_back(t);
        return out;
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // Every component in order (the Transform first).
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
    // The shared owner of one of its components (null when it is not on this object).
    std::shared_ptr<Component> SharedComponent(const Component* component) const;

    // Pre-order walk of the object and its descendants; stops early when fn returns false.
    // Inactive subtrees are skipped unless includeInactive.
    template <typename Fn>
    bool Walk(Fn&& fn, bool includeInactive = true) const;

    // Hierarchy shortcuts (the same as through transform()).
    int childCount() const;
    GameObject* GetChildObject(int index) const;
    GameObject* parentObject() const;

private:
    friend class Transform;
    friend class World;
    friend class Scene;
    friend class SceneManager;
    explicit GameObject(World& world, std::string name);

    World* world_;
    Transform* transform_ = nullptr;
    std::vector<std::shared_ptr<Component>> components_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    Scene* scene_ = nullptr;  // roots only
};

}  // namespace platform

#include "platform/core/Transform.h"

namespace platform {

template <typename TTransform>
GameObject* GameObject::Create(std::string name, Transform* parent) {
    return Create(std::move(name), parent, std::make_shared<TTransform>());
}

template <typename Fn>
bool GameObject::Walk(Fn&& fn, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return true;
    if (!fn(const_cast<GameObject&>(*this))) return false;
    const int n = childCount();
    for (int i = 0; i < n; ++i)
        if (GameObject* child = GetChildObject(i); child && !child->Walk(fn, includeInactive)) return false;
    return true;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    Walk(
        [&](GameObject& go) {
            found = go.GetComponent<T>();
            return found == nullptr;
        },
        includeInactive);
    return found;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    Walk(
        [&](GameObject& go) {
            for (auto& c : go.components_)
                if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) out.push_back(t);
            return true;
        },
        includeInactive);
    return out;
}

template <typename T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* go = this; go; go = go->parentObject()) {
        if (!includeInactive && !go->activeInHierarchy()) continue;
        if (T* c = go->GetComponent<T>()) return c;
    }
    return nullptr;
}

template <typename T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <typename T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentInParent<T>(includeInactive) : nullptr;
}
template <typename T>
std::vector<T*> Component::GetComponents() const {
    return gameObject_ ? gameObject_->GetComponents<T>() : std::vector<T*>{};
}
template <typename T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentsInChildren<T>(includeInactive) : std::vector<T*>{};
}

}  // namespace platform
