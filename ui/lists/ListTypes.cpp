/*
 * Adds the list element and element set types to a type registry, once per registry.
 */
#include "ui/lists/ListTypes.h"

#include "platform/json/RecordDescription.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "ui/lists/CarouselElementSet.h"
#include "ui/lists/CarouselIndicator.h"
#include "ui/lists/Element.h"
#include "ui/lists/ElementFor.h"
#include "ui/lists/ElementSet.h"
#include "ui/lists/InfiniteElementSet.h"

namespace vantor::utils::ui {

void RegisterListTypes(platform::reflect::TypeRegistry& registry) {
    // ElementSet stands for the whole group: if it is found, a repeated call adds nothing.
    if (registry.Find<ElementSet>()) return;
    // Element goes in before NumericElement, and ElementSet before InfiniteElementSet and
    // CarouselIndicator, which derive from them.
    platform::json::DescribeRecord<Element>(registry);
    platform::json::DescribeRecord<NumericElement>(registry);
    platform::json::DescribeRecord<ElementSet>(registry);
    platform::json::DescribeRecord<InfiniteElementSet>(registry);
    platform::json::DescribeRecord<CarouselIndicator>(registry);
    platform::json::DescribeRecord<CarouselElementSet>(registry);
}

}  // namespace vantor::utils::ui
