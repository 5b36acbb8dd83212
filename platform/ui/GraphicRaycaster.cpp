/*
 * Describes the raycaster's saved form as its base component's, with no fields added.
 */
#include "platform/ui/GraphicRaycaster.h"

#include "platform/assets/ReferenceCodec.h"
#include "platform/json/RecordBuilder.h"

namespace platform::ui {

void GraphicRaycaster::Describe(json::RecordBuilder<GraphicRaycaster>& record) { record.Base<Component>(); }

}  // namespace platform::ui
