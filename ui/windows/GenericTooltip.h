#pragma once
// The interface field of a tooltip (a scene object whose component implements ITooltip). Written
// to templates as a reference to its target object, as every interface field is.
#include <string_view>

#include "platform/assets/ReferenceCodec.h"
#include "platform/json/FieldCodec.h"
#include "ui/adapters/InterfaceComponentField.h"
#include "ui/windows/ITooltip.h"

namespace vantor::core {

class GenericTooltip : public InterfaceComponentField<ITooltip> {
public:
    static constexpr std::string_view kTypeName = "Vantor.Core.Windows.GenericTooltip";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    using InterfaceComponentField::InterfaceComponentField;
};

}  // namespace vantor::core

template <>
struct platform::json::ValueCodec<vantor::core::GenericTooltip> {
    using TargetCodec = ValueCodec<platform::Ref<platform::GameObject>>;
    static void Write(const vantor::core::GenericTooltip& field, Dom& out, WriteContext& ctx) {
        TargetCodec::Write(field.TargetRef(), out, ctx);
    }
    static bool Read(vantor::core::GenericTooltip& field, const Dom& in, ReadContext& ctx) {
        platform::Ref<platform::GameObject> target;
        if (!TargetCodec::Read(target, in, ctx)) return false;
        field.SetTarget(target.Get());
        return true;
    }
};
