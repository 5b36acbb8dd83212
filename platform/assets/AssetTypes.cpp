/*
 * Enters DataAsset and TextAsset into the given registry as record types, adding no fields for
 * either here.
 */
#include "platform/assets/AssetTypes.h"

#include "platform/assets/DataAsset.h"
#include "platform/assets/TextAsset.h"
#include "platform/json/RecordBuilder.h"

namespace platform {

void RegisterAssetTypes(reflect::TypeRegistry& registry) {
    json::RegisterRecord<DataAsset>(registry);
    json::RegisterRecord<TextAsset>(registry);
}

}  // namespace platform
