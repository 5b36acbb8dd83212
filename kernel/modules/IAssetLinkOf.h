#pragma once
// What the kernel's link classes need of an asset link: whether it is empty, the linked asset when
// it is loaded (nothing otherwise), and its address. The asset layer's links implement it.
#include <memory>
#include <string>

#include "platform/base/Errors.h"

namespace vantor::core {

template <typename T>
class IAssetLinkOf {
public:
    virtual ~IAssetLinkOf() = default;
    virtual bool IsEmpty() const = 0;
    virtual std::shared_ptr<T> Value() const = 0;
    virtual std::string GetPath() const = 0;
    // Points the link at another address (forgetting what it had loaded). Links made by name
    // through the type registry get their address so (MakeLinkByName).
    virtual void SetLinkPath(std::string /*path*/) {
        throw platform::InvalidOperationException("This link cannot change its address");
    }
};

}  // namespace vantor::core
