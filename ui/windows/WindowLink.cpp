/*
 * Describes the link type to the registry: its Link base and the flat-hierarchy mark, with no
 * fields of its own.
 */
#include "ui/windows/WindowLink.h"

#include "assets/links/LinkMarks.h"
#include "platform/json/RecordBuilder.h"

namespace vantor::core {

void WindowLink::Describe(platform::json::RecordBuilder<WindowLink>& record) {
    record.Base<Link>().Mark(marks::FlatHierarchy);
}

}  // namespace vantor::core
