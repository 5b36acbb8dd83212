#pragma once
// Where an asset is: its address (primary key), its file and its kind.
#include <string>

#include "platform/assets/AssetCatalog.h"

namespace platform {

struct ResourceLocation {
    // The asset's address.
    std::string primaryKey;
    // The file the asset is read from (content folder joined), or "" for content held in memory.
    std::string internalId;
    AssetKind kind = AssetKind::DataAsset;
    // The registered type of a data asset, when the catalog names one.
    std::string type;
};

}  // namespace platform
