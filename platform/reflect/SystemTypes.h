#pragma once
// Registry names of the built-in value types, so that they can stand as type arguments of closed
// generic types and in member signatures looked up by name: bool "System.Boolean", int32_t
// "System.Int32", int64_t "System.Int64", float "System.Single", double "System.Double",
// std::string "System.String".
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/reflect/TypeName.h"

namespace platform::reflect {

#define PLATFORM_SYSTEM_TYPE(Cpp, Name)                            \
    template <>                                                    \
    struct TypeName<Cpp> {                                         \
        static constexpr std::string_view value = Name;            \
        static constexpr std::string_view module = "System";       \
    };
PLATFORM_SYSTEM_TYPE(bool, "System.Boolean")
PLATFORM_SYSTEM_TYPE(int32_t, "System.Int32")
PLATFORM_SYSTEM_TYPE(int64_t, "System.Int64")
PLATFORM_SYSTEM_TYPE(float, "System.Single")
PLATFORM_SYSTEM_TYPE(double, "System.Double")
PLATFORM_SYSTEM_TYPE(std::string, "System.String")
#undef PLATFORM_SYSTEM_TYPE

class TypeRegistry;

// Registers the six types above (again: nothing changes).
void RegisterSystemTypes(TypeRegistry& registry);

}  // namespace platform::reflect
