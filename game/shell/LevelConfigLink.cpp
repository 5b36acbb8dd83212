/*
 * Describes the link under Link rather than under its direct C++ base, the LinkToScriptable
 * template.
 */
#include "game/shell/LevelConfigLink.h"

#include "platform/json/RecordBuilder.h"

namespace qorvane::hypercasual {

void LevelConfigLink::Describe(platform::json::RecordBuilder<LevelConfigLink>& record) {
    record.Base<vantor::core::Link>();
}

}  // namespace qorvane::hypercasual
