#pragma once
#include "platform/reflect/TypeRegistry.h"

namespace qorvane::ombrix {

// The web-service client, its settings and records, its listeners and button, the custom offer
// wall's records and rows.
void RegisterWebServiceTypes(platform::reflect::TypeRegistry& registry);

}  // namespace qorvane::ombrix
