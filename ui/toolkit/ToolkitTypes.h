#pragma once
// Registers the toolkit's windows and widgets (ad loading, process and consent windows, hyperlink,
// segmented bar, downloadable image) and the tab bar, so that templates can name them. Registering
// again changes nothing.
#include "platform/reflect/TypeRegistry.h"

namespace qorvane::utils::ui {

void RegisterToolkitTypes(platform::reflect::TypeRegistry& registry = platform::reflect::TypeRegistry::Default());

}  // namespace qorvane::utils::ui
