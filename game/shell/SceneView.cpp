/*
 * Describes the scene view to the type registry as a View with no fields of its own.
 */
#include "game/shell/SceneView.h"

#include "platform/json/RecordBuilder.h"

namespace qorvane::hypercasual::views {

void SceneView::Describe(platform::json::RecordBuilder<SceneView>& record) { record.Base<vantor::core::View>(); }

}  // namespace qorvane::hypercasual::views
