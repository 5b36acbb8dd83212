#pragma once
// A big value paired with a float under one localization key, for display: below 1000 the float
// is shown (two decimals), from 1000 on the big value's short form.
#include <string>

#include "assets/helpers/LocalizedText.h"
#include "assets/values/BigNumber.h"
#include "assets/values/StatefulEvent.h"
#include "platform/base/Event.h"

namespace vantor::core {

class FracturedBigNumber {
public:
    static constexpr const char* PRODUCTION_SPEED = "production_speed";

    explicit FracturedBigNumber(std::string key) : localizationKey(std::move(key)) {}

    IStatefulEvent<BigNumber>& Value() { return value; }
    IStatefulEvent<float>& FloatValue() { return floatValue; }
    platform::Event<>& OnValueChanged() { return onValueChanged; }

    // Sets the big value, then the float (each notifies its own listeners), then raises
    // OnValueChanged.
    void Set(BigNumber newValue, float newFloatValue);

    // GetText(key, {float as "0.00"}) below 1000, else GetText(key, {big value}).
    std::string ToString(const LocalizedText& local) const;

    std::string localizationKey;

private:
    platform::Event<> onValueChanged;
    StatefulEvent<BigNumber> value{BigNumber(0)};
    StatefulEvent<float> floatValue{0.0f};
};

}  // namespace vantor::core
