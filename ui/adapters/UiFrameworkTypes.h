#pragma once
// Registers the UI framework's components (adapters, progress bars, animations, widgets, camera
// handlers) with a type registry, so that templates and scenes can carry them. The UI toolkit's own
// types are registered first. Interface fields are written as a reference to their target object;
// curves as {"keys": [...]}; 2D vectors as [x, y]. Calling it again changes nothing.
namespace platform::reflect {
class TypeRegistry;
}

namespace vantor::core {

void RegisterUiFrameworkTypes(platform::reflect::TypeRegistry& registry);

}  // namespace vantor::core
