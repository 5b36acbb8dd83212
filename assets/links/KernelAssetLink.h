#pragma once
// The asset layer's side of a kernel link interface (IAssetLinkOf<T>: emptiness, the loaded value,
// the address): a LinkTo<T> that answers the kernel's calls with the link's own rules.
//
//     class ModuleConfigAssetLink : public KernelAssetLink<ModuleConfigLink, ModuleConfig> { ... };
#include <memory>
#include <string>

#include "assets/links/LinkTo.h"

namespace vantor::core {

template <typename KernelLink, typename T>
class KernelAssetLink : public LinkTo<T>, public KernelLink {
public:
    using LinkTo<T>::LinkTo;
    KernelAssetLink() = default;

    bool IsEmpty() const override { return Link::IsEmpty(); }
    std::string GetPath() const override { return Link::GetPath(); }
    void SetLinkPath(std::string path) override {
        Link::Path = std::move(path);
        this->Reset();
    }
    // The synchronous value (preloaded assets only).
    std::shared_ptr<T> Value() const override { return const_cast<KernelAssetLink*>(this)->LinkTo<T>::Value(); }
};

}  // namespace vantor::core
