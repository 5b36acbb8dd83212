/*
 * Works out the difference between two values, with its display sign and type, from the big
 * numbers when either is nonzero and from the floats only when both are zero.
 */
#include "assets/values/ValueDelta.h"

namespace vantor::core {

BigNumber ValueDelta::Delta() const { return BigNumber(mpz_class(upgradeValue.Value() - baseValue.Value())); }

bool ValueDelta::IsBigNumber() const { return sgn(baseValue.Value()) != 0 || sgn(upgradeValue.Value()) != 0; }

std::string ValueDelta::Sign() const {
    bool positive = IsBigNumber() ? sgn(Delta().Value()) > 0 : FloatDelta() > 0.0f;
    return positive ? "+" : "";
}

ValueDelta::DeltaType ValueDelta::Type() const {
    if (reachedMaxLevel) return DeltaType::Positive;
    if (IsBigNumber()) {
        int s = sgn(Delta().Value());
        // Big values 5 and 5 give Constant here, whatever the floats hold.
        return s == 0 ? DeltaType::Constant : s > 0 ? DeltaType::Positive : DeltaType::Negative;
    }
    float d = FloatDelta();
    if (d == 0.0f) return DeltaType::Constant;
    return d > 0.0f ? DeltaType::Positive : DeltaType::Negative;
}

}  // namespace vantor::core
