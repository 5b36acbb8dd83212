#pragma once
// The text lookup that formatting helpers use for their localized words: key and arguments in,
// the localized, formatted text out (the localization module's GetText(key, args)). Passed in by
// the caller so that helpers do not depend on the localization module.
#include <functional>
#include <string>
#include <string_view>

#include "assets/helpers/CompositeFormat.h"

namespace vantor::core {

using LocalizedText = std::function<std::string(std::string_view key, const FormatArguments& args)>;

}  // namespace vantor::core
