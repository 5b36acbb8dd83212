#include "assets/localization/LocalizationTypes.h"

#include "assets/localization/GoogleLocalizationSheet.h"
#include "assets/localization/LocalizationConfig.h"
#include "assets/localization/LocalizationManager.h"
#include "platform/json/RecordBuilder.h"

namespace vantor::core {

void RegisterLocalizationTypes(platform::reflect::TypeRegistry& registry) {
    platform::json::RegisterRecord<LocalizationManager::SelectedLanguage>(registry).Field(
        "language", &LocalizationManager::SelectedLanguage::language);
    platform::json::RegisterRecord<Language>(registry)
        .Field("language", &Language::language)
        .Field("icon", &Language::icon);
    platform::json::RegisterRecord<LocalizationConfig>(registry)
        .Base<ModuleConfig>()
        .Field("defaultLanguage", &LocalizationConfig::defaultLanguage)
        .Field("availableLanguages", &LocalizationConfig::availableLanguages)
        .Field("onlyEnglish", &LocalizationConfig::onlyEnglish);
    platform::json::RegisterRecord<LocalizationSheet>(registry).Base<platform::DataAsset>().NoFactory();
    platform::json::RegisterRecord<GoogleLocalizationSheet>(registry)
        .Base<LocalizationSheet>()
        .Field("downloadTimeout", &GoogleLocalizationSheet::downloadTimeout)
        .Field("downloadSheetOnLoad", &GoogleLocalizationSheet::downloadSheetOnLoad)
        .Field("publishedGoogleSheetUrl", &GoogleLocalizationSheet::publishedGoogleSheetUrl)
        .Field("sheetExtension", &GoogleLocalizationSheet::sheetExtension)
        .Field("downloadedSheet", &GoogleLocalizationSheet::downloadedSheet);
}

}  // namespace vantor::core
