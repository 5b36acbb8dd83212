#pragma once
// A link to a module's configuration asset: the synchronous value when the asset is loaded, and a
// load that answers it later. The asset layer's link class implements it.
#include <memory>

#include "kernel/modules/IAssetLinkOf.h"
#include "kernel/modules/ModuleConfig.h"
#include "kernel/promises/TypedPromise.h"

namespace vantor::core {

class ModuleConfigLink : public IAssetLinkOf<ModuleConfig> {
public:
    virtual IPromisePtr<std::shared_ptr<ModuleConfig>> Load() = 0;
    // A new link to the same address.
    virtual std::shared_ptr<ModuleConfigLink> CopyLink() const = 0;
};

}  // namespace vantor::core
