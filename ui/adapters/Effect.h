#pragma once
// The interface field of an effect player (a scene object whose component implements IEffect).
// A field of this type is written to templates as a reference to its target object, like every
// interface field, and remapped into the copy when the template is instantiated.
#include <string_view>

#include "platform/assets/ReferenceCodec.h"
#include "platform/json/FieldCodec.h"
#include "ui/adapters/IEffect.h"
#include "ui/adapters/InterfaceComponentField.h"

namespace vantor::core {

class Effect : public InterfaceComponentField<IEffect> {
public:
    static constexpr std::string_view kTypeName = "Vantor.Core.Effect";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    using InterfaceComponentField::InterfaceComponentField;
};

}  // namespace vantor::core

template <>
struct platform::json::ValueCodec<vantor::core::Effect> {
    using TargetCodec = ValueCodec<platform::Ref<platform::GameObject>>;
    static void Write(const vantor::core::Effect& field, Dom& out, WriteContext& ctx) {
        TargetCodec::Write(field.TargetRef(), out, ctx);
    }
    static bool Read(vantor::core::Effect& field, const Dom& in, ReadContext& ctx) {
        platform::Ref<platform::GameObject> target;
        if (!TargetCodec::Read(target, in, ctx)) return false;
        field.SetTarget(target.Get());
        return true;
    }
};
