/*
 * Puts the record descriptions of the localization data into one type registry, so they can be
 * registered with a single call.
 */
#include "assets/localization/LocalizationTypes.h"

#include "assets/localization/GoogleLocalizationSheet.h"
#include "assets/localization/Language.h"
#include "assets/localization/LocalizationConfig.h"
#include "assets/localization/LocalizationManager.h"
#include "assets/localization/LocalizationSheet.h"
#include "platform/json/RecordDescription.h"

namespace vantor::core {

// LocalizationManager itself is not described here, just its nested saved choice. The sheet base
// comes before the sheet derived from it.
void RegisterLocalizationTypes(platform::reflect::TypeRegistry& registry) {
    platform::json::DescribeRecord<LocalizationManager::SelectedLanguage>(registry);
    platform::json::DescribeRecord<Language>(registry);
    platform::json::DescribeRecord<LocalizationConfig>(registry);
    platform::json::DescribeRecord<LocalizationSheet>(registry);
    platform::json::DescribeRecord<GoogleLocalizationSheet>(registry);
}

}  // namespace vantor::core
