/*
 * Describes the supplier interface with the prewarm mark alone, adding neither fields nor a base.
 */
#include "meta/skins/ISkinSupplier.h"

#include "assets/links/LinkMarks.h"
#include "platform/json/RecordBuilder.h"

namespace qorvane::core {

void ISkinSupplier::Describe(platform::json::RecordBuilder<ISkinSupplier>& record) {
    record.Mark(vantor::core::marks::PrewarmAsset);
}

}  // namespace qorvane::core
