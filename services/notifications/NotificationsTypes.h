#pragma once
#include "platform/reflect/TypeRegistry.h"

namespace qorvane::notifications {

// The notifications module, its assets, links, config and saved cache.
void RegisterNotificationsTypes(platform::reflect::TypeRegistry& registry);

}  // namespace qorvane::notifications
