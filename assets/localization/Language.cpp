/*
 * Ties the two saved fields of an offered language to the record names "language" and "icon".
 */
#include "assets/localization/Language.h"

#include "platform/json/RecordBuilder.h"

namespace vantor::core {

void Language::Describe(platform::json::RecordBuilder<Language>& record) {
    record.Field("language", &Language::language).Field("icon", &Language::icon);
}

}  // namespace vantor::core
