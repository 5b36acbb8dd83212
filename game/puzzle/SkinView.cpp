/*
 * Lists the skin view's saved fields, so that a skin's colour, idle animation and model come from
 * content.
 */
#include "game/puzzle/SkinView.h"

#include "assets/misc/AnimationCurveCodec.h"
#include "assets/values/BigNumberCodec.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/json/MathFields.h"
#include "platform/json/RecordBuilder.h"
#include "platform/render/MaterialCodec.h"

namespace tessary::core {

void SkinView::Describe(platform::json::RecordBuilder<SkinView>& record) {
    // The colour names its writer and reader explicitly; the two references are described without
    // any.
    record.Base<qorvane::skinmanager::BaseSkinView>()
        .Field("tessary", &SkinView::tessary, platform::json::WriteColor, platform::json::ReadColor)
        .Field("idleBehaviour", &SkinView::idleBehaviour)
        .Field("model", &SkinView::model);
}

}  // namespace tessary::core
