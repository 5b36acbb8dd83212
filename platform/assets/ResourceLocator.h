#pragma once
// Answers where the assets of a key (an address or a label) are, from one content catalog.
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/AssetCatalog.h"
#include "platform/assets/ResourceLocation.h"

namespace platform {

class ResourceLocator {
public:
    ResourceLocator(std::string locatorId, std::shared_ptr<const AssetCatalog> catalog)
        : locatorId_(std::move(locatorId)), catalog_(std::move(catalog)) {}

    const std::string& LocatorId() const { return locatorId_; }
    // Every address, then every label, in catalog order.
    std::vector<std::string> Keys() const;
    // The locations of a label (catalog order) or of an address (one location). False, with `out`
    // left empty, for a key the catalog does not know.
    bool Locate(const std::string& key, std::vector<ResourceLocation>& out) const;

    static ResourceLocation LocationOf(const AssetCatalog& catalog, const AssetEntry& entry);

private:
    std::string locatorId_;
    std::shared_ptr<const AssetCatalog> catalog_;
};

}  // namespace platform
