#pragma once
// The observable Unix second that a clock publishes: its current value, and setting it, which
// tells the observers. In the App the asset layer's observable value stands behind it.
#include <cstdint>

namespace vantor::core {

class ISecondValue {
public:
    virtual ~ISecondValue() = default;
    virtual std::int64_t Value() const = 0;
    virtual void SetValue(std::int64_t newValue) = 0;
};

}  // namespace vantor::core
