/*
 * Adds the three language settings to the fields that ModuleConfig describes, so one saved record
 * carries both the shared and the localization settings.
 */
#include "assets/localization/LocalizationConfig.h"

#include "platform/json/RecordBuilder.h"

namespace vantor::core {

void LocalizationConfig::Describe(platform::json::RecordBuilder<LocalizationConfig>& record) {
    record.Base<ModuleConfig>()
        .Field("defaultLanguage", &LocalizationConfig::defaultLanguage)
        .Field("availableLanguages", &LocalizationConfig::availableLanguages)
        .Field("onlyEnglish", &LocalizationConfig::onlyEnglish);
}

}  // namespace vantor::core
