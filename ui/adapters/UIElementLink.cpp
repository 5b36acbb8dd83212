/*
 * Records UIElementLink with Link as its base, adding the flat-hierarchy mark and no fields.
 */
#include "ui/adapters/UIElementLink.h"

#include "assets/links/LinkMarks.h"
#include "platform/json/RecordBuilder.h"

namespace vantor::core {

void UIElementLink::Describe(platform::json::RecordBuilder<UIElementLink>& record) {
    record.Base<Link>().Mark(marks::FlatHierarchy);
}

}  // namespace vantor::core
