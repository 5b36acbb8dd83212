#pragma once
// A serialisable reference to a scene object whose component implements the interface T: the
// field finds the implementing component on first use and keeps it.
//
//   Value      the kept component while it is alive; else, with no usable target, logs
//              "Unassigned variable on InterfaceComponentField: " + T's name and gives nothing;
//              else the target's first component implementing T (kept; nothing when there is none,
//              and the next call looks again).
//   HasValue   a target is assigned and alive. SetActive and Transform look only at the target.
//              None of the three logs.
//
// The kept component is a weak handle: once it is destroyed it reads as nothing.
#include <string>
#include <typeinfo>

#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "ui/pools/ShortName.h"

namespace vantor::core {

// The untyped face of every interface field (the editor offers and assigns targets through it).
class InterfaceComponentFieldBase {
public:
    virtual ~InterfaceComponentFieldBase() = default;
    virtual const std::type_info& InterfaceType() const = 0;
    virtual void SetTarget(platform::GameObject* target) = 0;
};

template <typename T>
class InterfaceComponentField : public InterfaceComponentFieldBase {
public:
    InterfaceComponentField() = default;
    explicit InterfaceComponentField(platform::GameObject* object) : target(object) {}

    T* Value() const {
        if (T* cached = value.Get()) return cached;
        platform::GameObject* object = target.Get();
        if (!object) {
            platform::Log::Error("Unassigned variable on InterfaceComponentField: " + InterfaceName());
            return nullptr;
        }
        T* found = object->GetComponent<T>();
        if (found) value.Reset(found);
        return found;
    }
    bool HasValue() const { return target.Get() != nullptr; }
    platform::GameObject* SceneObject() const { return target.Get(); }
    const platform::Ref<platform::GameObject>& TargetRef() const { return target; }
    platform::Transform* Transform() const {
        platform::GameObject* object = target.Get();
        return object ? &object->transform() : nullptr;
    }
    void SetActive(bool active) const {
        if (platform::GameObject* object = target.Get()) object->SetActive(active);
    }
    // The kept component stays: a field already read keeps giving the old component.
    void SetTarget(platform::GameObject* newTarget) override { target.Reset(newTarget); }
    const std::type_info& InterfaceType() const override { return typeid(T); }

    T* operator->() const { return Value(); }

    // The interface's name as messages show it ("IText").
    static std::string InterfaceName() {
        if constexpr (requires { T::kInterfaceName; })
            return std::string(T::kInterfaceName);
        else
            return ShortName<T>();
    }

protected:
    platform::Ref<platform::GameObject> target;
    mutable platform::Ref<T> value;
};

}  // namespace vantor::core
