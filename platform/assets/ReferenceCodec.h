#pragma once
// The JSON codec of Ref<T> fields (references to scene objects and components) inside templates,
// scenes and copied hierarchies. Include this header wherever a record with a Ref<T> field is
// registered. See ReferenceScope.h for the written forms; asset fields: AssetCodec.h.
//
// A reference read as an object id where T is a component type becomes that object's component T;
// one read as a component id where T is GameObject becomes the component's object.
#include <cstdint>
#include <string>
#include <type_traits>

#include "platform/assets/ReferenceScope.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/json/FieldCodec.h"

namespace platform {

namespace detail {

template <typename T>
const Object* ReferencedObject(const Ref<T>& ref) {
    T* target = ref.Get();
    if (!target) return nullptr;
    if constexpr (std::is_base_of_v<Object, T>)
        return target;
    else
        return dynamic_cast<const Object*>(target);
}

// The T that an object of a template stands for, or null.
template <typename T>
T* ReferenceAs(Object* object) {
    if (!object) return nullptr;
    if (T* direct = dynamic_cast<T*>(object)) return direct;
    if constexpr (!std::is_same_v<T, GameObject>) {
        if (auto* go = dynamic_cast<GameObject*>(object)) return go->GetComponent<T>();
    } else {
        if (auto* c = dynamic_cast<Component*>(object)) return c->gameObject();
    }
    return nullptr;
}

}  // namespace detail

}  // namespace platform

namespace platform::json {

template <typename T>
struct ValueCodec<Ref<T>> {
    static void Write(const Ref<T>& value, Dom& out, WriteContext&) {
        out = nullptr;
        const Object* target = platform::detail::ReferencedObject(value);
        ReferenceScope* scope = ReferenceScope::Current();
        if (!target || !scope) return;
        if (const std::string* id = scope->IdOf(target)) {
            out = Dom::object();
            out["$ref"] = *id;
        } else if (long index = scope->CopyIndexOf(target); index >= 0) {
            out = Dom::object();
            out["$copy"] = size_t(index);
        } else {
            out = Dom::object();
            out["$ext"] = scope->ExternalIndex(const_cast<Object*>(target));
        }
    }

    static bool Read(Ref<T>& value, const Dom& in, ReadContext& ctx) {
        if (in.is_null()) {
            value.Reset();
            return true;
        }
        ReferenceScope* scope = ReferenceScope::Current();
        if (!scope) return ctx.Error("A scene object reference can only be read inside a template or a scene");
        if (!in.is_object()) return ctx.Error(Format("Unexpected {0} where a reference was expected", DescribeValue(in)));
        Object* target = nullptr;
        if (auto id = in.find("$ref"); id != in.end()) {
            std::string key;
            if (id->is_string())
                key = id->get<std::string>();
            else if (id->is_number_integer())
                key = std::to_string(id->get<int64_t>());
            else
                return ctx.Error(Format("Unexpected {0} where a reference id was expected", DescribeValue(*id)));
            target = scope->TargetOf(key);
            if (!target) return ctx.Error(Format("The reference id \"{0}\" names nothing in this template", key));
        } else if (auto copy = in.find("$copy"); copy != in.end() && copy->is_number_unsigned()) {
            target = scope->Copy(copy->get<size_t>());
            if (!target) return ctx.Error("A copied reference names nothing");
        } else if (auto ext = in.find("$ext"); ext != in.end() && ext->is_number_unsigned()) {
            target = scope->External(ext->get<size_t>());
            if (!target) return ctx.Error("An outside reference names nothing");
        } else {
            return ctx.Error(Format("Unexpected {0} where a reference was expected", DescribeValue(in)));
        }
        T* typed = platform::detail::ReferenceAs<T>(target);
        if (!typed) return ctx.Error("The referenced object is not of the field's type");
        value.Reset(typed);
        return true;
    }
};

}  // namespace platform::json
