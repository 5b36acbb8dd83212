#pragma once
// The types of the example screen and the screenshot tool, for the type registry.
namespace platform::reflect {
class TypeRegistry;
}

namespace qorvane::examples {

void RegisterExampleTypes(platform::reflect::TypeRegistry& registry);

}  // namespace qorvane::examples
