/*
 * Registers the built-in value types under their TypeName names; a repeated call finds the
 * existing entries.
 */
#include "platform/reflect/SystemTypes.h"

#include "platform/reflect/TypeRegistry.h"

namespace platform::reflect {

void RegisterSystemTypes(TypeRegistry& registry) {
    registry.Register<bool>();
    registry.Register<int32_t>();
    registry.Register<int64_t>();
    registry.Register<float>();
    registry.Register<double>();
    registry.Register<std::string>();
}

}  // namespace platform::reflect
