/*
 * Fills a selector page by resolving its collection link and handing the skins to the element set,
 * which works with one button type for them.
 */
#include "meta/skins/SkinCollectionPanel.h"

#include <vector>

#include "meta/skins/SkinButton.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/json/RecordBuilder.h"

namespace qorvane::skinmanager {

void SkinCollectionPanel::OnSetUp(const shareddata::skins::SkinCollectionLinkPtr& collection) {
    vantor::utils::ui::ElementSet* set = skinSet.Get();
    if (!set) return;
    // An empty link or unloaded asset gives an empty list, which is still passed on so that the
    // set is given no skins from this collection.
    auto asset = collection && !collection->IsEmpty() ? collection->Value() : nullptr;
    const std::vector<shareddata::skins::SkinLinkPtr> skins =
        asset ? asset->skins : std::vector<shareddata::skins::SkinLinkPtr>{};
    set->SetUp<SkinButton, shareddata::skins::SkinLinkPtr>(skins);
}

void SkinCollectionPanel::Describe(platform::json::RecordBuilder<SkinCollectionPanel>& record) {
    record.Base<vantor::utils::ui::Element>().Field("skinSet", &SkinCollectionPanel::skinSet);
}

}  // namespace qorvane::skinmanager
