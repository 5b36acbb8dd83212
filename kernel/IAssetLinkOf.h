#pragma once
// What the kernel's link classes need of an asset link: whether it is empty, the linked asset when
// it is loaded (nothing otherwise), and its address. The asset layer's links implement it.
#include <memory>
#include <string>

namespace vantor::core {

template <typename T>
class IAssetLinkOf {
public:
    virtual ~IAssetLinkOf() = default;
    virtual bool IsEmpty() const = 0;
    virtual std::shared_ptr<T> Value() const = 0;
    virtual std::string GetPath() const = 0;
};

}  // namespace vantor::core
