#include "ui/lists/ListTypes.h"

#include "platform/assets/ReferenceCodec.h"
#include "platform/json/RecordBuilder.h"
#include "ui/lists/ElementSet.h"

namespace vantor::utils::ui {

void RegisterListTypes(platform::reflect::TypeRegistry& registry) {
    if (registry.Find<ElementSet>()) return;
    platform::json::RegisterRecord<Element>(registry).Base<platform::Component>();
    platform::json::RegisterRecord<NumericElement>(registry).Base<Element>();
    platform::json::RegisterRecord<ElementSet>(registry).Base<platform::Component>().Field("element", &ElementSet::element);
}

}  // namespace vantor::utils::ui
