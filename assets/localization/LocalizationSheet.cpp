/*
 * Describes the sheet base as a data asset without a factory, since its LoadSheet is pure virtual.
 */
#include "assets/localization/LocalizationSheet.h"

#include "platform/assets/DataAsset.h"
#include "platform/json/RecordBuilder.h"

namespace vantor::core {

void LocalizationSheet::Describe(platform::json::RecordBuilder<LocalizationSheet>& record) {
    record.Base<platform::DataAsset>().NoFactory();
}

}  // namespace vantor::core
