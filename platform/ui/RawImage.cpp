/*
 * Declares the saved fields: Graphic's plus uvRect. The texture is not among them, so SetTexture
 * must supply it.
 */
#include "platform/ui/RawImage.h"

#include "platform/assets/ReferenceCodec.h"
#include "platform/json/MathFields.h"
#include "platform/json/RecordBuilder.h"

namespace platform::ui {

void RawImage::Describe(json::RecordBuilder<RawImage>& record) {
    using namespace platform::json;
    record.Base<Graphic>().Field("uvRect", &RawImage::uvRect_, WriteRect, ReadRect);
}

}  // namespace platform::ui
