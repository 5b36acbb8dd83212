#pragma once
// A curve data asset (preloaded with the "Prewarm" label, read synchronously).
#include <string_view>

#include "platform/anim/AnimationCurve.h"
#include "platform/assets/DataAsset.h"
#include "platform/json/RecordBuilderFwd.h"

namespace vantor::core::shareddata {

class Curve : public platform::DataAsset {
public:
    static constexpr std::string_view kTypeName = "Vantor.Core.SharedData.Curve";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<Curve>& record);
    static constexpr bool kPrewarmAsset = true;

    // Linear from (0, 0) to (1, 1) in a new asset.
    platform::AnimationCurve curve = platform::AnimationCurve::Linear(0, 0, 1, 1);

    float Evaluate(float time) const { return curve.Evaluate(time); }
};

}  // namespace vantor::core::shareddata
