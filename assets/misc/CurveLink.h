#pragma once
// A link to a curve asset (address folder "Configs/Curves").
#include <string_view>

#include "assets/links/LinkToScriptable.h"
#include "assets/misc/Curve.h"
#include "platform/json/RecordBuilderFwd.h"

namespace vantor::core::shareddata {

class CurveLink : public vantor::core::LinkToScriptable<Curve> {
public:
    static constexpr std::string_view kTypeName = "Vantor.Core.SharedData.CurveLink";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    static constexpr std::string_view kLinkFolder = "Configs/Curves";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<CurveLink>& record);
    using LinkToScriptable<Curve>::LinkToScriptable;
    CurveLink() = default;

    // The linked curve's value at time, read through the synchronous Value: the curve must be
    // loaded or preloaded. A link without a value fails as Value does (NullReferenceException here
    // where Value gives nothing).
    float Evaluate(float time);
};

}  // namespace vantor::core::shareddata
