#pragma once
// A plain observable second: the value and two events raised on every SetValue, first the new
// value, then the old and new pair.
#include <cstdint>

#include "kernel/time/ISecondValue.h"
#include "platform/base/Event.h"

namespace vantor::core {

class SecondValue : public ISecondValue {
public:
    explicit SecondValue(std::int64_t defaultValue = 0) : value(defaultValue) {}

    std::int64_t Value() const override { return value; }
    void SetValue(std::int64_t newValue) override {
        const std::int64_t oldValue = value;
        value = newValue;
        OnValueChanged.Raise(newValue);
        OnValueChangedDelta.Raise(oldValue, newValue);
    }

    platform::Event<std::int64_t> OnValueChanged;
    platform::Event<std::int64_t, std::int64_t> OnValueChangedDelta;

private:
    std::int64_t value;
};

}  // namespace vantor::core
