/*
 * Describes Route as a component with one field of its own, its points.
 */
#include "assets/tools/Route.h"

#include "platform/assets/ReferenceCodec.h"
#include "platform/json/RecordBuilder.h"

namespace vantor::core {

void Route::Describe(platform::json::RecordBuilder<Route>& record) {
    record.Base<platform::Component>().Field("points", &Route::points);
}

}  // namespace vantor::core
