/*
 * Describes the owner asset to the type registry as a data asset with its tab and collection
 * fields. It carries the PrewarmAsset mark; the skin windows read owners synchronously and so need
 * them loaded beforehand.
 */
#include "meta/skins/SkinOwner.h"

#include "assets/links/LinkMarks.h"
#include "platform/assets/DataAsset.h"
#include "meta/skins/SkinLinks.h"
#include "platform/json/RecordBuilder.h"

namespace qorvane::shareddata::skins {

void SkinOwner::Describe(platform::json::RecordBuilder<SkinOwner>& record) {
    record.Base<platform::DataAsset>()
        .Mark(vantor::core::marks::PrewarmAsset)
        .Field("nameKey", &SkinOwner::nameKey)
        .Field("icon", &SkinOwner::icon)
        .Field("collections", &SkinOwner::collections);
}

}  // namespace qorvane::shareddata::skins
