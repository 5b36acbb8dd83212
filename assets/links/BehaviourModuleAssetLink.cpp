/*
 * Adds the FlatHierarchy mark to this link class's registry record, as a bare key without a value.
 */
#include "assets/links/BehaviourModuleAssetLink.h"

#include "assets/links/LinkMarks.h"
#include "platform/json/RecordBuilder.h"

namespace vantor::core {

void BehaviourModuleAssetLink::Describe(platform::json::RecordBuilder<BehaviourModuleAssetLink>& record) {
    record.Mark(marks::FlatHierarchy);
}

}  // namespace vantor::core
