#include "meta/boot/MetaLayer.h"

#include "meta/skins/SkinTypes.h"

namespace qorvane::core {

void RegisterMetaLayer(platform::reflect::TypeRegistry& registry) { qorvane::skinmanager::RegisterSkinTypes(registry); }

}  // namespace qorvane::core
