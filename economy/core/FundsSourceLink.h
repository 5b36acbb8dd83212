#pragma once
// A link to a currency data asset.
#include <string_view>

#include "assets/links/LinkToScriptable.h"
#include "economy/core/IFundsSource.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::core {

class FundsSourceLink : public vantor::core::LinkToScriptable<IFundsSource> {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Core.FundsSourceLink";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<FundsSourceLink>& record);

    using LinkToScriptable::LinkToScriptable;
    FundsSourceLink() = default;
};

}  // namespace qorvane::core
