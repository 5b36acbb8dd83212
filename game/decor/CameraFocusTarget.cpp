/*
 * Describes a marker component that has no saved fields, so only its base is recorded.
 */
#include "game/decor/CameraFocusTarget.h"

#include "platform/json/RecordBuilder.h"

namespace qorvane::hypercasual::behaviours {

void CameraFocusTarget::Describe(platform::json::RecordBuilder<CameraFocusTarget>& record) {
    record.Base<platform::Component>();
}

}  // namespace qorvane::hypercasual::behaviours
