/*
 * Copies a game object with its components and children in two passes. CopyObject first builds the
 * whole tree, records each source and copy pair in the reference scope and queues a FieldCopy for
 * each component; CopyFields then carries the field values over through a JSON document. The root
 * stays inactive until both passes are done and the scope is closed. A component type the registry
 * cannot find or create ends the copy with an exception, and what was built is destroyed.
 */
#include "platform/assets/Instantiate.h"

#include <optional>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/assets/ObjectTemplate.h"
#include "platform/assets/ReferenceScope.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/core/Transform.h"
#include "platform/json/ObjectIO.h"

namespace platform {

namespace {

struct FieldCopy {
    const void* source;
    void* target;
    const reflect::TypeInfo* type;
};

// One Copier serves one Run: fields_ and root_ are not reset, so a second run would copy the first
// tree's fields again.
class Copier {
public:
    explicit Copier(const reflect::TypeRegistry& registry) : registry_(registry) {}

    GameObject* Run(const GameObject& original, Transform* parent) {
        scope_.emplace();
        scope_->Reserve(256);
        GameObject* root = nullptr;
        try {
            root = CopyObject(original, parent, true);
            // Fields wait until the tree is complete, because a component may refer to an object
            // that comes later in the walk and has no mapped copy before then.
            CopyFields();
        } catch (...) {
            // Nothing half-copied is left behind.
            scope_.reset();
            // Uses root_, since the local root is still null when CopyObject throws partway.
            if (root_) Object::DestroyImmediate(root_);
            throw;
        }
        // The copy wakes outside the reference scope (its Awake may copy other objects).
        scope_.reset();
        root->SetName(original.name() + "(Clone)");
        if (original.activeSelf()) root->SetActive(true);
        return root;
    }

private:
    void Map(const Object& source, Object& copy) { scope_->MapCopy(&source, &copy); }

    GameObject* CopyObject(const GameObject& source, Transform* parent, bool isRoot) {
        const Transform& st = source.transform();
        std::shared_ptr<Transform> transform;
        const reflect::TypeInfo* transformType = nullptr;
        // typeid compares the exact class: for a plain Transform a null pointer goes to
        // GameObject::Create, while a derived one must be registered and is made here.
        if (typeid(st) != typeid(Transform)) {
            transformType = registry_.Find(typeid(st));
            if (!transformType || !(transform = registry_.Create<Transform>(*transformType)))
                throw InvalidOperationException("Cannot copy '" + source.name() +
                                                "': its transform is of an unregistered type");
        }
        GameObject* copy = GameObject::Create(source.name(), parent, transform);
        if (isRoot) root_ = copy;
        // An inactive root keeps the components added below from waking before their fields are
        // filled. A child is switched off only when its source is, so it regains the right state
        // once the root is activated.
        if (isRoot || !source.activeSelf()) copy->SetActive(false);
        copy->SetTag(source.tag());
        copy->SetLayer(source.layer());
        Transform& ct = copy->transform();
        ct.SetLocalPosition(st.localPosition());
        ct.SetLocalRotation(st.localRotation());
        ct.SetLocalScale(st.localScale());
        Map(source, *copy);
        Map(st, ct);
        // dynamic_cast to void gives the address of the complete object, which matches the exact
        // type looked up by typeid; a base pointer could be offset from it.
        if (transformType) fields_.push_back({dynamic_cast<const void*>(&st), dynamic_cast<void*>(&ct), transformType});

        for (const auto& component : source.components()) {
            // The transform was already copied above, so meeting it in the component list must not
            // add a second one.
            if (component.get() == &st || component->destroyed()) continue;
            const Component& original = *component;
            const reflect::TypeInfo* type = registry_.Find(typeid(original));
            if (!type)
                throw InvalidOperationException("Cannot copy '" + source.name() +
                                                "': one of its components is of an unregistered type");
            std::shared_ptr<Component> made = registry_.Create<Component>(*type);
            if (!made)
                throw InvalidOperationException("Cannot copy '" + source.name() + "': the component type '" +
                                                type->FullName() + "' cannot be created");
            Component* added = copy->AddComponent(made);
            added->SetEnabled(component->enabled());
            Map(*component, *added);
            fields_.push_back({dynamic_cast<const void*>(component.get()), dynamic_cast<void*>(added), type});
        }

        const int n = source.childCount();
        for (int i = 0; i < n; ++i)
            if (GameObject* child = source.GetChildObject(i); child && !child->destroyed())
                CopyObject(*child, &copy->transform(), false);
        return copy;
    }

    void CopyFields() {
        json::WriteOptions wopt;
        wopt.registry = &registry_;
        json::ReadOptions ropt;
        ropt.registry = &registry_;
        for (const FieldCopy& f : fields_) {
            if (!f.type->HasFields()) continue;
            json::WriteContext wctx(wopt);
            json::Dom values = json::Dom::object();
            json::WriteFields(f.source, *f.type, values, wctx);
            json::ReadContext rctx(ropt);
            json::ReadFields(f.target, *f.type, values, rctx);
        }
    }

    const reflect::TypeRegistry& registry_;
    std::optional<ReferenceScope> scope_;
    std::vector<FieldCopy> fields_;
    GameObject* root_ = nullptr;
};

}  // namespace

GameObject* Instantiate(const GameObject* original, Transform* parent, const reflect::TypeRegistry& registry) {
    if (!Object::IsAlive(original)) throw ArgumentException("The object to instantiate is null or destroyed");
    Copier copier(registry);
    return copier.Run(*original, parent);
}

GameObject* Instantiate(const ObjectTemplate& original, Transform* parent, const reflect::TypeRegistry& registry) {
    GameObject* root = original.root();
    // A destroyed template is refused even if its root still exists.
    if (!root || original.destroyed())
        throw InvalidOperationException("The template '" + original.address() + "' is destroyed");
    GameObject* copy = Instantiate(root, parent, registry);
    copy->SetName(root->name() + "(Clone)");
    return copy;
}

}  // namespace platform
