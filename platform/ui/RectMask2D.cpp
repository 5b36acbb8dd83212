/*
 * Describes the mask's record, which adds no fields to those of Component.
 */
#include "platform/ui/RectMask2D.h"

#include "platform/assets/ReferenceCodec.h"
#include "platform/json/RecordBuilder.h"

namespace platform::ui {

void RectMask2D::Describe(json::RecordBuilder<RectMask2D>& record) { record.Base<Component>(); }

}  // namespace platform::ui
