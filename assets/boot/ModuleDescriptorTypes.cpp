/*
 * Describes how module manifests are read from and written to JSON. The records nest: a manifest
 * holds a ModuleLink and options, and the ModuleLink holds two serialized types and two asset
 * links. Those links appear in JSON as plain address strings, handled by the pair of templates
 * below, and once a ModuleLink has been read its OnAfterDeserialize runs.
 */
#include "assets/boot/ModuleDescriptorTypes.h"

#include <memory>
#include <string>

#include "assets/cache/AddrGroups.h"
#include "assets/links/BehaviourModuleAssetLink.h"
#include "assets/links/ModuleConfigAssetLink.h"
#include "kernel/modules/ModuleLink.h"
#include "kernel/modules/ModuleManifest.h"
#include "kernel/modules/SerializedType.h"
#include "platform/assets/DataAsset.h"
#include "platform/json/RecordBuilder.h"
#include "platform/json/RecordDescription.h"

namespace vantor::core {

namespace {

using platform::json::Dom;
using platform::json::ReadContext;
using platform::json::WriteContext;

// A link to an asset is written as its address; null or "" is no link.
template <typename Held, typename L>
void WriteAddress(const std::shared_ptr<Held>& link, Dom& out, WriteContext&) {
    // For a null or empty link, out is left as the caller passed it.
    if (link && !link->IsEmpty()) out = link->GetPath();
}

// Held is the type of the field and L the concrete link class that gets created, so a field
// declared with a kernel type can hold this layer's link. "Modules/Sound" gives an L with that
// path, while null or "" clears the field.
template <typename Held, typename L>
bool ReadAddress(std::shared_ptr<Held>& link, const Dom& in, ReadContext& ctx) {
    if (in.is_null()) {
        link = nullptr;
        return true;
    }
    // On a value of the wrong type the link keeps its earlier value and the error goes to the
    // context.
    if (!in.is_string()) return ctx.Error("an asset address must be a string");
    const std::string path = in.get<std::string>();
    link = path.empty() ? nullptr : std::shared_ptr<Held>(Link::Create<L>(path));
    return true;
}

}  // namespace

void RegisterModuleDescriptorTypes(platform::reflect::TypeRegistry& registry) {
    // ModuleManifest is registered last, so finding it means the records below were already
    // described. Keep it last if more are added.
    if (registry.IsRegistered<ModuleManifest>()) return;
    platform::json::DescribeRecord<SerializedType>(registry);
    // ModuleLink and ModuleManifest are kernel classes, but their fields are written with this layer's
    // link classes and asset labels, so they are described here rather than beside them.
    platform::json::RegisterRecord<ModuleLink>(registry)
        .Field("implementationType", &ModuleLink::implementationType)
        .Field("interfaceType", &ModuleLink::interfaceType)
        .Field("behaviourLink", &ModuleLink::behaviourLink,
               &WriteAddress<BehaviourModuleLink, BehaviourModuleAssetLink>,
               &ReadAddress<BehaviourModuleLink, BehaviourModuleAssetLink>)
        .Field("configLink", &ModuleLink::configLink, &WriteAddress<ModuleConfigLink, ModuleConfigAssetLink>,
               &ReadAddress<ModuleConfigLink, ModuleConfigAssetLink>)
        .Field("initializeOnLoad", &ModuleLink::initializeOnLoad)
        .Field("createAfterAppLoaded", &ModuleLink::createAfterAppLoaded)
        .AfterRead([](ModuleLink& link) { link.OnAfterDeserialize(); });
    platform::json::DescribeRecord<ModuleManifest::Options>(registry);
    // The mark puts the manifest label on the type's registry entry, and the base adds what
    // DataAsset describes for itself.
    platform::json::RegisterRecord<ModuleManifest>(registry)
        .Base<platform::DataAsset>()
        .Mark(AddrLabel::Key, AddrLabel{{std::string(ModuleManifest::kLabel)}})
        .Field("module", &ModuleManifest::module)
        .Field("options", &ModuleManifest::options);
}

}  // namespace vantor::core
