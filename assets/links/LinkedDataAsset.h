#pragma once
// A data asset that keeps the first link through which it was reached as its identity for the
// rest of the run (a stateful controller files its saved state under it).
#include <memory>
#include <string_view>

#include "assets/links/ILinked.h"
#include "assets/links/Link.h"
#include "platform/assets/DataAsset.h"

namespace vantor::core {

class LinkedDataAsset : public platform::DataAsset, public ILinked {
public:
    static constexpr std::string_view kTypeName = "Vantor.Core.LinkedDataAsset";
    static constexpr std::string_view kModuleName = "Vantor.Core";

    std::shared_ptr<ILink> GetLink() const override { return link; }
    // Keeps the first link; later calls change nothing.
    void SetLink(const std::shared_ptr<Link>& newLink) override {
        if (link) return;
        link = newLink;
        if (link) OnLinked();
    }
    // Forgets the stored link, so the next SetLink is taken again.
    virtual void OnAppReloaded() { link = nullptr; }
    virtual void OnLinked() {}

protected:
    // Not saved.
    std::shared_ptr<Link> link;
};

}  // namespace vantor::core
