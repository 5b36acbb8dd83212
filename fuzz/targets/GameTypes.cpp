#include "fuzz/targets/FuzzTargets.h"

#include "app/lib/AppStartup.h"
#include "platform/reflect/TypeRegistry.h"

namespace tessary::fuzz {

// Every layer's types, as the game's start-up registers them.
void RegisterGameTypesOnce() {
    static const bool registered = [] {
        tessary::app::RegisterLayers(platform::reflect::TypeRegistry::Default());
        return true;
    }();
    (void)registered;
}

}  // namespace tessary::fuzz
