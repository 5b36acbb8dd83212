/*
 * Registers the view contract and factory types; ViewFactory goes in last and is tested first, so
 * finding it means the whole set is present.
 */
#include "assets/views/ViewTypes.h"

#include "assets/views/IViewFactory.h"
#include "assets/views/ViewFactory.h"
#include "platform/json/RecordDescription.h"

namespace vantor::core {

void RegisterViewTypes(platform::reflect::TypeRegistry& registry) {
    if (registry.IsRegistered<ViewFactory>()) return;
    registry.Register<IView>();
    platform::json::DescribeRecord<IViewFactory>(registry);
    platform::json::DescribeRecord<ViewFactory>(registry);
}

}  // namespace vantor::core
