/*
 * Enters the example screen and the screenshot component into a type registry.
 */
#include "game/examples/ExampleTypes.h"

#include "game/examples/ExampleGame.h"
#include "game/examples/PhotoShot.h"
#include "platform/json/RecordDescription.h"

namespace qorvane::examples {

void RegisterExampleTypes(platform::reflect::TypeRegistry& registry) {
    // Both types go in together, so checking one covers both.
    if (registry.IsRegistered<ExampleGame>()) return;
    platform::json::DescribeRecord<ExampleGame>(registry);
    platform::json::DescribeRecord<PhotoShot>(registry);
}

}  // namespace qorvane::examples
