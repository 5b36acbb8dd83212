#pragma once
// Registers the localization module's records and data assets (SelectedLanguage, Language,
// LocalizationConfig, GoogleLocalizationSheet) with their field tables. Safe to call more than once.
#include "platform/reflect/TypeRegistry.h"

namespace vantor::core {

void RegisterLocalizationTypes(platform::reflect::TypeRegistry& registry = platform::reflect::TypeRegistry::Default());

}  // namespace vantor::core
