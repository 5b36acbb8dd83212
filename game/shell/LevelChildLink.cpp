/*
 * Tells the type registry that this link derives from ViewLink and adds no fields.
 */
#include "game/shell/LevelChildLink.h"

#include "platform/json/RecordBuilder.h"

namespace qorvane::hypercasual::views {

void LevelChildLink::Describe(platform::json::RecordBuilder<LevelChildLink>& record) {
    record.Base<vantor::core::ViewLink>();
}

}  // namespace qorvane::hypercasual::views
