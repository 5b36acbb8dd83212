/*
 * Describes the leaderboard interface, the score source and its link to the record system by their
 * bases alone, without fields.
 */
#include "services/backend/leaderboards/ICloudLeaderboards.h"

#include "assets/links/Link.h"
#include "platform/json/RecordBuilder.h"

namespace qorvane::core {

void ICloudLeaderboards::Describe(platform::json::RecordBuilder<ICloudLeaderboards>& record) {
    record.Interface<vantor::core::IModule>();
}

void ScoresHandler::Describe(platform::json::RecordBuilder<ScoresHandler>& record) {
    // ScoresHandler has pure virtual methods, so no factory could create one.
    record.Base<platform::DataAsset>().NoFactory();
}

void ScoresHandlerLink::Describe(platform::json::RecordBuilder<ScoresHandlerLink>& record) {
    record.Base<vantor::core::Link>();
}

}  // namespace qorvane::core
