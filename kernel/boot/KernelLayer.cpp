/*
 * Registers the kernel types, then the app types, both into the registry passed in.
 */
#include "kernel/boot/KernelLayer.h"

#include "kernel/modules/KernelTypes.h"
#include "kernel/app/AppTypes.h"

namespace vantor::core {

void RegisterKernelLayer(platform::reflect::TypeRegistry& registry) {
    RegisterKernelTypes(registry);
    RegisterAppTypes(registry);
}

}  // namespace vantor::core
