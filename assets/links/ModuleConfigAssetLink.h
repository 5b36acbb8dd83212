#pragma once
// The link to a module's configuration asset that module manifests hold (the kernel's
// ModuleConfigLink, saved as a link with its "Path").
#include <memory>
#include <string_view>

#include "assets/links/KernelAssetLink.h"
#include "kernel/modules/ModuleConfigLink.h"
#include "platform/json/RecordBuilderFwd.h"

namespace vantor::core {

class ModuleConfigAssetLink : public KernelAssetLink<ModuleConfigLink, ModuleConfig> {
public:
    static constexpr std::string_view kTypeName = "Vantor.Core.ModuleConfigLink";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<ModuleConfigAssetLink>& record);

    using KernelAssetLink::KernelAssetLink;
    ModuleConfigAssetLink() = default;

    using LinkTo<ModuleConfig>::Load;
    IPromisePtr<std::shared_ptr<ModuleConfig>> Load() override { return LinkTo<ModuleConfig>::Load(); }
    std::shared_ptr<ModuleConfigLink> CopyLink() const override { return Link::Create<ModuleConfigAssetLink>(Path); }
};

}  // namespace vantor::core
