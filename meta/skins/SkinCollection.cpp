/*
 * Lists the saved fields of a skin collection for the type registry, on top of those of its data
 * asset base.
 */
#include "meta/skins/SkinCollection.h"

#include "assets/links/LinkMarks.h"
#include "platform/assets/DataAsset.h"
#include "meta/skins/SkinLinks.h"
#include "platform/json/RecordBuilder.h"

namespace qorvane::shareddata::skins {

// The prewarm mark goes with the synchronous reads of collection links elsewhere, which take an
// unloaded asset as null.
void SkinCollection::Describe(platform::json::RecordBuilder<SkinCollection>& record) {
    record.Base<platform::DataAsset>()
        .Mark(vantor::core::marks::PrewarmAsset)
        .Field("skins", &SkinCollection::skins)
        .Field("supplier", &SkinCollection::supplier)
        .Field("canUnlockRandomSkin", &SkinCollection::canUnlockRandomSkin);
}

}  // namespace qorvane::shareddata::skins
