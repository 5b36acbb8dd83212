#pragma once
// A data asset that keeps the first link through which it was reached as its identity for the
// rest of the run (a stateful controller files its saved state under it).
//
// The asset refers to that link weakly (the link caches the asset: a strong reference both ways
// would keep both alive for ever); once the first link object is gone, GetLink answers a plain
// link with the same path.
#include <memory>
#include <string_view>

#include "assets/links/ILinked.h"
#include "assets/links/Link.h"
#include "platform/assets/DataAsset.h"

namespace vantor::core {

class LinkedDataAsset : public platform::DataAsset, public virtual ILinked {
public:
    static constexpr std::string_view kTypeName = "Vantor.Core.LinkedDataAsset";
    static constexpr std::string_view kModuleName = "Vantor.Core";

    std::shared_ptr<ILink> GetLink() const override {
        if (auto first = link.lock()) return first;
        return linkPath;
    }
    // Keeps the first link; later calls change nothing.
    void SetLink(const std::shared_ptr<Link>& newLink) override {
        if (linkPath || !newLink) return;
        link = newLink;
        linkPath = Link::Create<Link>(newLink->GetPath());
        OnLinked();
    }
    // Forgets the stored link, so the next SetLink is taken again.
    virtual void OnAppReloaded() {
        link.reset();
        linkPath = nullptr;
    }
    virtual void OnLinked() {}

protected:
    // Not saved.
    std::weak_ptr<Link> link;
    std::shared_ptr<Link> linkPath;
};

}  // namespace vantor::core
