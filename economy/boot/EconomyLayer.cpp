#include "economy/boot/EconomyLayer.h"

#include "economy/EconomyTypes.h"

namespace qorvane::core {

void RegisterEconomyLayer(platform::reflect::TypeRegistry& registry) { RegisterEconomyTypes(registry); }

}  // namespace qorvane::core
