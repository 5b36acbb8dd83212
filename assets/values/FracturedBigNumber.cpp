/*
 * Keeps a big number and a float together and picks which of them fills the localized text.
 */
#include "assets/values/FracturedBigNumber.h"

#include "assets/helpers/NumberFormat.h"

namespace vantor::core {

void FracturedBigNumber::Set(BigNumber newValue, float newFloatValue) {
    value.SetValue(std::move(newValue));
    floatValue.SetValue(newFloatValue);
    // Raised last so that its listeners see both new values; listeners of the big value still find
    // the old float.
    onValueChanged.Raise();
}

std::string FracturedBigNumber::ToString(const LocalizedText& local) const {
    if (cmp(value.Value().Value(), 1000) < 0)
        return local(localizationKey, FormatArguments{FormatArgument(NumberFormat::Format(floatValue.Value(), "0.00"))});
    return local(localizationKey, FormatArguments{FormatArgument(value.Value())});
}

}  // namespace vantor::core
