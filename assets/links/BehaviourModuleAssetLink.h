#pragma once
// The link to an object template whose root carries a behaviour module (the kernel's
// BehaviourModuleLink).
#include <memory>
#include <string>
#include <string_view>

#include "assets/links/LinkToPrefab.h"
#include "kernel/modules/BehaviourModule.h"
#include "kernel/modules/BehaviourModuleLink.h"
#include "platform/json/RecordBuilderFwd.h"

namespace vantor::core {

class BehaviourModuleAssetLink : public LinkToPrefab<BehaviourModule>, public BehaviourModuleLink {
public:
    static constexpr std::string_view kTypeName = "Vantor.Core.BehaviourModuleLink";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<BehaviourModuleAssetLink>& record);

    using LinkToPrefab::LinkToPrefab;
    BehaviourModuleAssetLink() = default;

    bool IsEmpty() const override { return Link::IsEmpty(); }
    std::string GetPath() const override { return Link::GetPath(); }
    void SetLinkPath(std::string path) override {
        Path = std::move(path);
        Reset();
    }
    std::shared_ptr<BehaviourModuleLink> CopyLink() const override { return Link::Create<BehaviourModuleAssetLink>(Path); }
};

}  // namespace vantor::core
