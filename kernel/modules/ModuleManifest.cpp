/*
 * Ties the three manifest options to the field names they are saved under, so renaming a string
 * here changes the stored format.
 */
#include "kernel/modules/ModuleManifest.h"

#include "platform/json/RecordBuilder.h"

namespace vantor::core {

void ModuleManifest::Options::Describe(platform::json::RecordBuilder<ModuleManifest::Options>& record) {
    record.Field("createOnAppLoaded", &Options::createOnAppLoaded)
        .Field("initializeOnLoad", &Options::initializeOnLoad)
        .Field("state", &Options::state);
}

}  // namespace vantor::core
