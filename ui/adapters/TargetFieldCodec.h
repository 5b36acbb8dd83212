#pragma once
// Function codecs for an interface field that has no JSON codec of its own (GenericText,
// GenericAnimation ...): written to templates as a reference to its target object, as every
// interface field is. For a class's Describe:
//
//     record.Field("progressText", &SimpleProgressBar::progressText, WriteTargetField<GenericText>,
//                  ReadTargetField<GenericText>);
#include "platform/assets/ReferenceCodec.h"
#include "platform/core/Ref.h"
#include "platform/json/FieldCodec.h"

namespace vantor::core {

template <typename F>
void WriteTargetField(const F& field, platform::json::Dom& out, platform::json::WriteContext& ctx) {
    platform::json::ValueCodec<platform::Ref<platform::GameObject>>::Write(field.TargetRef(), out, ctx);
}

template <typename F>
bool ReadTargetField(F& field, const platform::json::Dom& in, platform::json::ReadContext& ctx) {
    platform::Ref<platform::GameObject> target;
    if (!platform::json::ValueCodec<platform::Ref<platform::GameObject>>::Read(target, in, ctx)) return false;
    field.SetTarget(target.Get());
    return true;
}

}  // namespace vantor::core
