/*
 * Reads its target as platform::DataAsset itself, so the value is not narrowed to a contract such
 * as IPrice; only the registry names are added.
 */
#pragma once
// A link to any data asset.
#include <string_view>

#include "assets/links/LinkToScriptable.h"
#include "platform/assets/DataAsset.h"

namespace vantor::core {

class ScriptableLink : public LinkToScriptable<platform::DataAsset> {
public:
    static constexpr std::string_view kTypeName = "Vantor.Core.ScriptableLink";
    static constexpr std::string_view kModuleName = "Vantor.Core";

    using LinkToScriptable<platform::DataAsset>::LinkToScriptable;
    ScriptableLink() = default;
};

}  // namespace vantor::core
