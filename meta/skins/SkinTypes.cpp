#include "meta/skins/SkinTypes.h"

#include <vector>

#include "assets/links/LinkTypes.h"
#include "assets/links/LinkMarks.h"
#include "assets/views/ViewTypes.h"
#include "kernel/modules/KernelTypes.h"
#include "kernel/modules/ModuleAttributes.h"
#include "meta/skins/BaseSkinView.h"
#include "meta/skins/CustomSkinSupplierView.h"
#include "meta/skins/IProgressiveSkinUnlocker.h"
#include "meta/skins/ISkinSupplier.h"
#include "meta/skins/Skin.h"
#include "meta/skins/SkinCollection.h"
#include "meta/skins/SkinManager.h"
#include "meta/skins/SkinOwner.h"
#include "meta/skins/SkinOwnerBehaviour.h"
#include "meta/skins/SkinRevealWindow.h"
#include "meta/skins/ProgressiveSkinUnlocker.h"
#include "meta/skins/SkinPreview.h"
#include "meta/skins/SkinReward.h"
#include "meta/skins/SkinSuppliers.h"
#include "platform/json/RecordDescription.h"
#include "platform/json/RecordBuilder.h"
#include "ui/windows/WindowTypes.h"

namespace qorvane::skinmanager {

namespace {

using platform::json::Dom;
using platform::json::ReadContext;
using platform::json::WriteContext;

void WriteColor(const platform::Color& c, Dom& out, WriteContext& ctx) {
    ctx.Write(std::vector<float>{c.r, c.g, c.b, c.a}, out);
}

bool ReadColor(platform::Color& c, const Dom& in, ReadContext& ctx) {
    if (!in.is_array() || in.size() < 3 || in.size() > 4) {
        ctx.Error("expected a colour [r, g, b, a]");
        return false;
    }
    float n[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < in.size(); ++i) {
        if (!in[i].is_number()) {
            ctx.Error("expected a colour [r, g, b, a]");
            return false;
        }
        n[i] = in[i].get<float>();
    }
    c = {n[0], n[1], n[2], n[3]};
    return true;
}

template <typename L>
void RegisterLink(platform::reflect::TypeRegistry& registry) {
    platform::json::RegisterRecord<L>(registry).template Base<vantor::core::Link>();
}

}  // namespace

void RegisterSkinTypes(platform::reflect::TypeRegistry& registry) {
    if (registry.IsRegistered<SkinManager>()) return;
    using namespace shareddata::skins;
    using platform::json::RegisterRecord;

    registry.Register<core::ISkinSupplier>().Mark(vantor::core::marks::PrewarmAsset);
    registry.Register<core::ISkinSupplierView>();
    RegisterLink<SkinLink>(registry);
    RegisterLink<SkinOwnerLink>(registry);
    RegisterLink<SkinCollectionLink>(registry);
    RegisterLink<core::SkinSupplierLink>(registry);
    RegisterLink<core::SkinSupplierViewLink>(registry);

    RegisterRecord<Skin>(registry)
        .Base<platform::DataAsset>()
        .Mark(vantor::core::marks::PrewarmAsset)
        .Field("icon", &Skin::icon)
        .Field("customSupplier", &Skin::customSupplier)
        .Field("isDefault", &Skin::isDefault)
        .Field("hideLockedSkin", &Skin::hideLockedSkin)
        .Field("lockedSkinColor", &Skin::lockedSkinColor, WriteColor, ReadColor)
        .Field("hidden", &Skin::hidden)
        .Field("preserveSkinIconAspectRatio", &Skin::preserveSkinIconAspectRatio)
        .Field("showSkinRevealWindowOnUnlock", &Skin::showSkinRevealWindowOnUnlock)
        .Field("view", &Skin::view);
    RegisterRecord<SkinCollection>(registry)
        .Base<platform::DataAsset>()
        .Mark(vantor::core::marks::PrewarmAsset)
        .Field("skins", &SkinCollection::skins)
        .Field("supplier", &SkinCollection::supplier)
        .Field("canUnlockRandomSkin", &SkinCollection::canUnlockRandomSkin);
    RegisterRecord<SkinOwner>(registry)
        .Base<platform::DataAsset>()
        .Mark(vantor::core::marks::PrewarmAsset)
        .Field("nameKey", &SkinOwner::nameKey)
        .Field("icon", &SkinOwner::icon)
        .Field("collections", &SkinOwner::collections);

    RegisterRecord<SkinManagerConfig>(registry)
        .Base<vantor::core::ModuleConfig>()
        .Field("owners", &SkinManagerConfig::owners);
    RegisterRecord<SkinManager::SkinState>(registry)
        .Field("skin", &SkinManager::SkinState::skin)
        .Field("purchased", &SkinManager::SkinState::purchased)
        .Field("equipped", &SkinManager::SkinState::equipped)
        .Field("hidden", &SkinManager::SkinState::hidden);
    RegisterRecord<SkinManager::SkinManagerState>(registry).Field("skins", &SkinManager::SkinManagerState::skins);
    registry.Register<core::ISkinManager>().Interface<vantor::core::IModule>();
    registry.Register<SkinManager>()
        .Base<vantor::core::Module>()
        .Interface<core::ISkinManager>()
        .Mark(vantor::core::ModuleMarks::Configurable, std::string(SkinManagerConfig::kTypeName))
        .FactoryWith<std::shared_ptr<vantor::core::ModuleConfigLink>>(
            [](const std::shared_ptr<vantor::core::ModuleConfigLink>& config) { return std::make_shared<SkinManager>(config); });

    registry.Register<ISkinView>();
    RegisterRecord<BaseSkinView>(registry)
        .Base<platform::Component>()
        .Interface<vantor::core::IView>()
        .Interface<ISkinView>();
    RegisterRecord<hypercasual::views::SkinOwnerBehaviour>(registry)
        .Base<platform::Component>()
        .Field("owner", &hypercasual::views::SkinOwnerBehaviour::owner);
    // The interface the game's progressive-skin incrementer asks the App for.
    registry.Register<core::IProgressiveSkinUnlocker>().Interface<vantor::core::IModule>();

    using platform::json::DescribeRecord;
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
    registry.Register<ProgressiveSkinUnlocker>()
        .Base<vantor::core::Module>()
        .Interface<core::IProgressiveSkinUnlocker>()
        .Mark(vantor::core::ModuleMarks::Configurable, std::string(ProgressiveSkinUnlockerConfig::kTypeName))
        .Mark(vantor::core::DependsOnModules::Key, vantor::core::DependsOnModules::Of<core::ISkinManager>())
        .FactoryWith<std::shared_ptr<vantor::core::ModuleConfigLink>>(
            [](const std::shared_ptr<vantor::core::ModuleConfigLink>& config) {
                return std::make_shared<ProgressiveSkinUnlocker>(config);
            });
}

}  // namespace qorvane::skinmanager
