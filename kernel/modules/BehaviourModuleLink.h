#pragma once
// A link to an object template whose component is a behaviour module. The asset layer's link
// class implements it; the kernel needs its address and emptiness.
#include <memory>
#include <string>

#include "platform/base/Errors.h"

namespace vantor::core {

class BehaviourModuleLink {
public:
    virtual ~BehaviourModuleLink() = default;
    virtual bool IsEmpty() const = 0;
    virtual std::string GetPath() const = 0;
    // Points the link at another address (see IAssetLinkOf::SetLinkPath).
    virtual void SetLinkPath(std::string /*path*/) {
        throw platform::InvalidOperationException("This link cannot change its address");
    }
    // A new link to the same address.
    virtual std::shared_ptr<BehaviourModuleLink> CopyLink() const = 0;
};

}  // namespace vantor::core
