#pragma once
// Registration of the progress tracker's types: its records, config, cloud-function records and
// the module with its interface.
#include "platform/reflect/TypeRegistry.h"

namespace qorvane::progresstracker {

void RegisterProgressTypes(platform::reflect::TypeRegistry& registry);

}  // namespace qorvane::progresstracker
