/*
 * Registers the asset's saved form: the DataAsset base, the prewarm mark and the curve itself,
 * stored through the codec in AnimationCurveCodec.h.
 */
#include "assets/misc/Curve.h"

#include "assets/links/LinkMarks.h"
#include "assets/misc/AnimationCurveCodec.h"
#include "platform/assets/DataAsset.h"
#include "platform/json/RecordBuilder.h"

namespace vantor::core::shareddata {

void Curve::Describe(platform::json::RecordBuilder<Curve>& record) {
    record.Base<platform::DataAsset>().Mark(marks::PrewarmAsset).Field("curve", &Curve::curve);
}

}  // namespace vantor::core::shareddata
