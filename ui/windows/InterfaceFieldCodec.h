#pragma once
// Templates and copies store an interface field as the reference to its target object, so a
// copied window keeps its labels, buttons and animations pointed at its own objects. Include this
// header where a record with interface fields is registered.
#include <concepts>

#include "platform/assets/ReferenceCodec.h"
#include "platform/core/GameObject.h"
#include "platform/json/FieldCodec.h"
#include "ui/adapters/InterfaceComponentField.h"

namespace platform::json {

template <typename F>
    requires std::derived_from<F, vantor::core::InterfaceComponentFieldBase>
struct ValueCodec<F> {
    static void Write(const F& value, Dom& out, WriteContext& ctx) {
        Ref<GameObject> target(value.SceneObject());
        ValueCodec<Ref<GameObject>>::Write(target, out, ctx);
    }
    static bool Read(F& value, const Dom& in, ReadContext& ctx) {
        Ref<GameObject> target;
        if (!ValueCodec<Ref<GameObject>>::Read(target, in, ctx)) return false;
        value.SetTarget(target.Get());
        return true;
    }
};

}  // namespace platform::json
