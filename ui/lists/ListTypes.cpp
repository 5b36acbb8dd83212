#include "ui/lists/ListTypes.h"

#include "platform/assets/ReferenceCodec.h"
#include "platform/json/RecordBuilder.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "ui/lists/CarouselElementSet.h"
#include "ui/lists/CarouselIndicator.h"
#include "ui/lists/ElementSet.h"
#include "ui/lists/InfiniteElementSet.h"

namespace vantor::utils::ui {

void RegisterListTypes(platform::reflect::TypeRegistry& registry) {
    if (registry.Find<ElementSet>()) return;
    platform::json::RegisterRecord<Element>(registry).Base<platform::Component>();
    platform::json::RegisterRecord<NumericElement>(registry).Base<Element>();
    platform::json::RegisterRecord<ElementSet>(registry).Base<platform::Component>().Field("element", &ElementSet::element);
    platform::json::RegisterRecord<InfiniteElementSet>(registry)
        .Base<ElementSet>()
        .Field("spacing", &InfiniteElementSet::spacing)
        .Field("scrollRect", &InfiniteElementSet::scrollRect);
    platform::json::RegisterRecord<CarouselIndicator>(registry)
        .Base<ElementSet>()
        .Field("activeDot", &CarouselIndicator::activeDot)
        .Field("dotMoveSpeed", &CarouselIndicator::dotMoveSpeed);
    platform::json::RegisterRecord<CarouselElementSet>(registry)
        .Base<ElementSet>()
        .Field("dragSpeedMultiplier", &CarouselElementSet::dragSpeedMultiplier)
        .Field("drag", &CarouselElementSet::drag)
        .Field("swipeThreshold", &CarouselElementSet::swipeThreshold)
        .Field("indicator", &CarouselElementSet::indicator)
        .Field("maxSwipeThresholdPercent", &CarouselElementSet::maxSwipeThresholdPercent);
}

}  // namespace vantor::utils::ui
