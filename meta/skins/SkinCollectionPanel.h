#pragma once
// One page of the skin selector: a skin collection, shown as one SkinButton per skin in the
// collection's order.
#include <string_view>

#include "meta/skins/SkinLinks.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "ui/lists/ElementFor.h"
#include "ui/lists/ElementSet.h"

namespace qorvane::skinmanager {

class SkinCollectionPanel : public vantor::utils::ui::ElementFor<shareddata::skins::SkinCollectionLinkPtr> {
public:
    static constexpr std::string_view kTypeName = "Qorvane.SkinManager.SkinCollectionPanel";
    static constexpr std::string_view kModuleName = "Qorvane.SkinManager";

    platform::Ref<vantor::utils::ui::ElementSet> skinSet;
    vantor::utils::ui::ElementSet* SkinSet() const { return skinSet.Get(); }

    void OnSetUp(const shareddata::skins::SkinCollectionLinkPtr& collection) override;
    void OnClicked() override {}

    static void Describe(platform::json::RecordBuilder<SkinCollectionPanel>& record);
};

}  // namespace qorvane::skinmanager
