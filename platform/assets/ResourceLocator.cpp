/*
 * Resolves a key against one catalog, as a label or an address, and converts the matching entries
 * to locations that no longer depend on the catalog.
 */
#include "platform/assets/ResourceLocator.h"

#include <algorithm>

namespace platform {

std::vector<std::string> ResourceLocator::Keys() const {
    std::vector<std::string> keys;
    for (const AssetEntry& e : catalog_->entries()) keys.push_back(e.address);
    std::vector<std::string> labels;
    // A label shared by several entries is listed once, at its first appearance. The search is
    // linear, which keeps that order.
    for (const AssetEntry& e : catalog_->entries())
        for (const std::string& l : e.labels)
            if (std::find(labels.begin(), labels.end(), l) == labels.end()) labels.push_back(l);
    keys.insert(keys.end(), labels.begin(), labels.end());
    return keys;
}

ResourceLocation ResourceLocator::LocationOf(const AssetCatalog& catalog, const AssetEntry& entry) {
    return ResourceLocation{entry.address, entry.InMemory() ? std::string() : catalog.PathOf(entry), entry.kind, entry.type};
}

bool ResourceLocator::Locate(const std::string& key, std::vector<ResourceLocation>& out) const {
    out.clear();
    // Labels are tried first, so a key that is both a label and an address yields the label's
    // assets.
    if (catalog_->IsLabel(key)) {
        for (const AssetEntry* e : catalog_->WithLabel(key)) out.push_back(LocationOf(*catalog_, *e));
        return true;
    }
    if (const AssetEntry* e = catalog_->Find(key)) {
        out.push_back(LocationOf(*catalog_, *e));
        return true;
    }
    return false;
}

}  // namespace platform
