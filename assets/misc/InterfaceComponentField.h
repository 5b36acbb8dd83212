#pragma once
// A reference to the scene object whose component implements an interface: code holds the field
// and calls the interface, whatever component stands behind it. The implementing component is
// found on first use and kept.
#include <string>
#include <string_view>

#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace vantor::core {

class InterfaceComponentFieldBase {
public:
    virtual ~InterfaceComponentFieldBase() = default;
    // The name of the interface the field accepts ("IText").
    virtual std::string_view InterfaceType() const = 0;
    virtual void SetTarget(platform::GameObject* target) = 0;
};

// T is the interface; `InterfaceName` its name as messages show it.
template <typename T>
class InterfaceComponentField : public InterfaceComponentFieldBase {
public:
    InterfaceComponentField() = default;
    explicit InterfaceComponentField(platform::GameObject* target_) : target(target_) {}

    // The cached component; else, with no live target, logs "Unassigned variable on
    // InterfaceComponentField: " and the interface's name and gives nothing; else the first
    // component of the target implementing T (nothing when none; the next call looks again).
    T* Value() {
        if (auto* cached = value.Get()) return cached;
        platform::GameObject* object = target.Get();
        if (!object) {
            platform::Log::Error("Unassigned variable on InterfaceComponentField: " + std::string(InterfaceType()));
            return nullptr;
        }
        for (const auto& component : object->components()) {
            if (auto* found = dynamic_cast<T*>(component.get())) {
                value.Reset(found);
                return found;
            }
        }
        return nullptr;
    }
    // The target is assigned and alive. Never logs.
    bool HasValue() const { return static_cast<bool>(target); }
    platform::GameObject* SceneObject() const { return target.Get(); }
    platform::Transform* Transform() const {
        platform::GameObject* object = target.Get();
        return object ? &object->transform() : nullptr;
    }
    void SetActive(bool active) {
        if (platform::GameObject* object = target.Get()) object->SetActive(active);
    }
    // Replaces the target; a component already found stays cached.
    void SetTarget(platform::GameObject* newTarget) override { target.Reset(newTarget); }
    std::string_view InterfaceType() const override { return T::kInterfaceName; }

    platform::Ref<platform::GameObject> target;
    platform::Ref<T> value;
};

}  // namespace vantor::core
