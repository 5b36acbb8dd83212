/*
 * Adds the FlatHierarchy mark to this link's registry record when RegisterLinkTypes reaches it
 * through RegisterLink.
 */
#include "assets/links/ModuleConfigAssetLink.h"

#include "assets/links/LinkMarks.h"
#include "platform/json/RecordBuilder.h"

namespace vantor::core {

void ModuleConfigAssetLink::Describe(platform::json::RecordBuilder<ModuleConfigAssetLink>& record) {
    record.Mark(marks::FlatHierarchy);
}

}  // namespace vantor::core
