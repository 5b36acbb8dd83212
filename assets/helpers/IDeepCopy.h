#pragma once
#include <memory>

namespace vantor::core {

// A record that can make a new record equal to itself.
template <typename T>
class IDeepCopy {
public:
    virtual ~IDeepCopy() = default;
    virtual std::shared_ptr<T> DeepCopy() const = 0;
};

}  // namespace vantor::core
