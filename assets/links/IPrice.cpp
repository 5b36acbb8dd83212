/*
 * Gives the price contract's registry record the PrewarmAsset key, the run-time counterpart of
 * kPrewarmAsset.
 */
#include "assets/links/IPrice.h"

#include "assets/links/LinkMarks.h"
#include "platform/json/RecordBuilder.h"

namespace vantor::core {

void IPrice::Describe(platform::json::RecordBuilder<IPrice>& record) { record.Mark(marks::PrewarmAsset); }

}  // namespace vantor::core
