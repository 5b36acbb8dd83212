/*
 * Registers the slider reference as a saved field on top of the component base, under the record
 * name "slider".
 */
#include "ui/adapters/SliderProgressBar.h"

#include "assets/misc/AnimationCurveCodec.h"
#include "kernel/modules/LinkAddressCodec.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/json/RecordBuilder.h"

namespace vantor::core::views {

void SliderProgressBar::Describe(platform::json::RecordBuilder<SliderProgressBar>& record) {
    record.Base<platform::Component>().Field("slider", &SliderProgressBar::slider);
}

}  // namespace vantor::core::views
