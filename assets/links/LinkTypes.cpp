/*
 * Fills a type registry with the link classes and the two contracts that price and reward links
 * read. The Link record goes in first and carries the Path field; each concrete link then names
 * Link as its base and adds only its own folder mark and description. That first record also
 * serves as the sign that the work has been done.
 */
#include "assets/links/LinkTypes.h"

#include "assets/links/AudioClipLink.h"
#include "assets/links/BehaviourModuleAssetLink.h"
#include "assets/links/GlobalEventAssetLink.h"
#include "assets/links/GlobalPromiseAssetLink.h"
#include "assets/links/ModuleConfigAssetLink.h"
#include "assets/links/EngineComponentLink.h"
#include "assets/links/EventArgumentsAssetLink.h"
#include "assets/links/IPrice.h"
#include "assets/links/IReward.h"
#include "assets/links/MaterialLink.h"
#include "assets/links/PriceLink.h"
#include "assets/links/RewardLink.h"
#include "assets/links/SceneLink.h"
#include "assets/links/SceneObjectLink.h"
#include "assets/links/ScriptableLink.h"
#include "assets/links/SpriteLink.h"
#include "assets/links/Texture2DLink.h"
#include "assets/links/ViewLink.h"
#include "assets/save/LinkRecord.h"
#include "assets/values/BigNumberCodec.h"
#include "platform/json/RecordBuilder.h"
#include "platform/json/RecordDescription.h"

namespace vantor::core {

namespace {

// A link type: based on Link, marked with its folder where it has one, then what the link class
// describes of itself (its Describe, where it has one).
template <typename L>
void RegisterLink(platform::reflect::TypeRegistry& registry) {
    auto builder = platform::json::RegisterRecord<L>(registry).template Base<Link>();
    // A class without a folder gets no LinkFolder mark at all, rather than one with an empty
    // value.
    if (std::string folder = LinkFolderOf<L>(); !folder.empty()) builder.Mark(marks::LinkFolder, folder);
    // Tested at compile time, so a class with no Describe still instantiates this template.
    // PriceLink uses this hook to add its amount field.
    if constexpr (platform::json::DescribesItself<L>) L::Describe(builder);
}

}  // namespace

void RegisterLinkTypes(platform::reflect::TypeRegistry& registry) {
    // Link stands for the whole set here: once it is present, nothing below runs, so it must not
    // be registered on its own beforehand.
    if (registry.IsRegistered<Link>()) return;
    RegisterLinkRecord<Link>(registry, &Link::Path);
    RegisterLink<SpriteLink>(registry);
    RegisterLink<Texture2DLink>(registry);
    RegisterLink<MaterialLink>(registry);
    RegisterLink<SceneObjectLink>(registry);
    RegisterLink<ScriptableLink>(registry);
    RegisterLink<EngineComponentLink>(registry);
    RegisterLink<ViewLink>(registry);
    RegisterLink<AudioClipLink>(registry);
    RegisterLink<SceneLink>(registry);
    RegisterLink<PriceLink>(registry);
    RegisterLink<RewardLink>(registry);
    RegisterLink<ModuleConfigAssetLink>(registry);
    RegisterLink<BehaviourModuleAssetLink>(registry);
    RegisterLink<GlobalEventAssetLink>(registry);
    RegisterLink<GlobalPromiseAssetLink>(registry);
    RegisterLink<EventArgumentsAssetLink>(registry);
    // The contracts are not links, so they are described without the Link base or a folder mark.
    platform::json::DescribeRecord<IPrice>(registry);
    platform::json::DescribeRecord<IReward>(registry);
}

}  // namespace vantor::core
