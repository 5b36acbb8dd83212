/*
 * Enters the skin feature's types into a type registry in a single pass. The links go in first,
 * then the skin assets, the manager with its saved state, the views, and last the suppliers, the
 * reward, the windows and the widgets. Types that carry a field description go through
 * DescribeRecord, while two view interfaces are only registered. One check at the top decides for
 * the whole pass, so the types are added together or not at all.
 */
#include "meta/skins/SkinTypes.h"

#include <vector>

#include "assets/links/LinkTypes.h"
#include "assets/views/ViewTypes.h"
#include "kernel/modules/KernelTypes.h"
#include "meta/skins/BaseSkinView.h"
#include "meta/skins/CustomSkinSupplierView.h"
#include "meta/skins/IProgressiveSkinUnlocker.h"
#include "meta/skins/ISkinManager.h"
#include "meta/skins/ISkinSupplier.h"
#include "meta/skins/Skin.h"
#include "meta/skins/SkinCollection.h"
#include "meta/skins/SkinManager.h"
#include "meta/skins/SkinManagerConfig.h"
#include "meta/skins/SkinOwner.h"
#include "meta/skins/SkinOwnerBehaviour.h"
#include "meta/skins/SkinRevealWindow.h"
#include "meta/skins/ProgressiveSkinUnlocker.h"
#include "meta/skins/SkinPreview.h"
#include "meta/skins/SkinReward.h"
#include "meta/skins/SkinButton.h"
#include "meta/skins/SkinCollectionPanel.h"
#include "meta/skins/SkinSelectorWindow.h"
#include "meta/skins/SkinSupplierView.h"
#include "meta/skins/SkinSuppliers.h"
#include "platform/json/RecordDescription.h"
#include "platform/json/RecordBuilder.h"
#include "platform/json/RecordDescription.h"
#include "ui/windows/WindowTypes.h"

namespace qorvane::skinmanager {

namespace {

template <typename L>
void RegisterLink(platform::reflect::TypeRegistry& registry) {
    // The word "template" before Base is required by the language because the returned type
    // depends on L. Naming Link as the base ties each link type to the common link, so a new link
    // type should go through this helper rather than a bare RegisterRecord.
    platform::json::RegisterRecord<L>(registry).template Base<vantor::core::Link>();
}

}  // namespace

void RegisterSkinTypes(platform::reflect::TypeRegistry& registry) {
    // SkinManager stands for the whole set: once it is known, nothing below runs. A type added to
    // this function needs no check of its own, but registering SkinManager alone elsewhere
    // beforehand would make this call skip all the others.
    if (registry.IsRegistered<SkinManager>()) return;
    using namespace shareddata::skins;
    using platform::json::RegisterRecord;

    platform::json::DescribeRecord<core::ISkinSupplier>(registry);
    registry.Register<core::ISkinSupplierView>();
    RegisterLink<SkinLink>(registry);
    RegisterLink<SkinOwnerLink>(registry);
    RegisterLink<SkinCollectionLink>(registry);
    RegisterLink<core::SkinSupplierLink>(registry);
    RegisterLink<core::SkinSupplierViewLink>(registry);

    platform::json::DescribeRecord<Skin>(registry);
    platform::json::DescribeRecord<SkinCollection>(registry);
    platform::json::DescribeRecord<SkinOwner>(registry);

    platform::json::DescribeRecord<SkinManagerConfig>(registry);
    // A nested class is a type with its own name, so describing SkinManager alone does not stand
    // in for its two state records.
    platform::json::DescribeRecord<SkinManager::SkinState>(registry);
    platform::json::DescribeRecord<SkinManager::SkinManagerState>(registry);
    platform::json::DescribeRecord<core::ISkinManager>(registry);
    platform::json::DescribeRecord<SkinManager>(registry);

    registry.Register<ISkinView>();
    platform::json::DescribeRecord<BaseSkinView>(registry);
    platform::json::DescribeRecord<hypercasual::views::SkinOwnerBehaviour>(registry);
    // The interface the game's progressive-skin incrementer asks the App for.
    platform::json::DescribeRecord<core::IProgressiveSkinUnlocker>(registry);

    using platform::json::DescribeRecord;
    // The first two suppliers come after the records they save: SupplierState holds the number of
    // skins supplied, and SupplierData holds a list of AdCounter, one per skin. ManualSkinSupplier
    // keeps no progress, so it has no record beside it.
    DescribeRecord<FundsSkinSupplier::SupplierState>(registry);
    DescribeRecord<FundsSkinSupplier>(registry);
    DescribeRecord<RewardedAdSkinSupplier::AdCounter>(registry);
    DescribeRecord<RewardedAdSkinSupplier::SupplierData>(registry);
    DescribeRecord<RewardedAdSkinSupplier>(registry);
    DescribeRecord<ManualSkinSupplier>(registry);
    DescribeRecord<SkinReward>(registry);
    DescribeRecord<SkinPreview>(registry);
    DescribeRecord<IconSkinPreview>(registry);
    DescribeRecord<SkinRevealWindow>(registry);
    DescribeRecord<CustomSkinSupplierView>(registry);
    DescribeRecord<ProgressiveSkinUnlockerConfig>(registry);
    DescribeRecord<ProgressiveSkinUnlocker::State>(registry);
    DescribeRecord<ProgressiveSkinUnlocker>(registry);
    DescribeRecord<SkinButton>(registry);
    DescribeRecord<SkinCollectionPanel>(registry);
    DescribeRecord<SkinSupplierView>(registry);
    DescribeRecord<SkinSelectorWindow>(registry);
    DescribeRecord<OpenSkinSelectorButton>(registry);
}

}  // namespace qorvane::skinmanager
