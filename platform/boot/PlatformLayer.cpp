/*
 * Runs the registration functions of the platform's type groups one after another, in a fixed
 * order, on the single registry the caller passes in.
 */
#include "platform/boot/PlatformLayer.h"

#include "platform/assets/AssetTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/reflect/SystemTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/UiTypes.h"

namespace platform {

void RegisterPlatformLayer(reflect::TypeRegistry& registry) {
    RegisterAssetTypes(registry);
    reflect::RegisterSystemTypes(registry);
    ui::RegisterUiTypes(registry);
    RegisterRenderTypes(registry);
    RegisterPhysicsTypes(registry);
}

}  // namespace platform
