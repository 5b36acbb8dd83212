#pragma once
// A base value beside its upgraded value, for display by upgrade views.
#include <memory>
#include <string>

#include "assets/values/BigNumber.h"

namespace vantor::core {

class SpriteLink;

struct ValueDelta {
    enum class DeltaType : int32_t { Positive = 0, Negative = 1, Constant = 2 };

    BigNumber baseValue;
    BigNumber upgradeValue;
    float baseFloatValue = 0.0f;
    float upgradeByFloatValue = 0.0f;
    bool reachedMaxLevel = false;
    std::shared_ptr<SpriteLink> icon;
    std::string name;
    std::string postFix;

    // upgradeValue - baseValue, as a new BigNumber.
    BigNumber Delta() const;
    float FloatDelta() const { return upgradeByFloatValue - baseFloatValue; }
    // Either big value is not 0.
    bool IsBigNumber() const;
    // "+" for a positive delta (the big one when IsBigNumber, else the float one), else "".
    std::string Sign() const;
    // Positive when reachedMaxLevel; else Constant for a zero delta, Positive for a positive one,
    // Negative otherwise (a float delta that is not a number included).
    DeltaType Type() const;
};

}  // namespace vantor::core
