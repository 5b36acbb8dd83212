/*
 * Binds the level progress members to their saved field names through the record builder.
 */
#include "game/shell/HyperCasualState.h"

#include "assets/values/BigNumberCodec.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/json/RecordBuilder.h"

namespace qorvane::hypercasual::model {

void HyperCasualState::Describe(platform::json::RecordBuilder<HyperCasualState>& record) {
    // Each string is a key in existing saves: a member can be renamed freely, its string cannot.
    record.Field("activeScene", &HyperCasualState::activeScene)
        .Field("completedLevelsCount", &HyperCasualState::completedLevelsCount)
        .Field("lastPlayedLevelIndex", &HyperCasualState::lastPlayedLevelIndex)
        .Field("completionPending", &HyperCasualState::completionPending);
}

}  // namespace qorvane::hypercasual::model
