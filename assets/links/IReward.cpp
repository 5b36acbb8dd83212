/*
 * Gives the reward contract's registry record the PrewarmAsset key, the run-time counterpart of
 * kPrewarmAsset.
 */
#include "assets/links/IReward.h"

#include "assets/links/LinkMarks.h"
#include "platform/json/RecordBuilder.h"

namespace vantor::core {

void IReward::Describe(platform::json::RecordBuilder<IReward>& record) { record.Mark(marks::PrewarmAsset); }

}  // namespace vantor::core
