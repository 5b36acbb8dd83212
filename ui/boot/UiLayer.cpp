/*
 * Runs the UI start-up in two separate steps: one fills the given type registry group by group,
 * the other takes no registry and hooks Pool into the app, then into the view factory.
 */
#include "ui/boot/UiLayer.h"

#include "ui/adapters/UiFrameworkTypes.h"
#include "ui/lists/ListTypes.h"
#include "ui/pools/Pool.h"
#include "ui/standard/StandardWindowTypes.h"
#include "ui/toolkit/ToolkitTypes.h"
#include "ui/windows/WindowTypes.h"

namespace vantor::core {

void RegisterUiLayer(platform::reflect::TypeRegistry& registry) {
    RegisterWindowTypes(registry);
    RegisterUiFrameworkTypes(registry);
    vantor::utils::ui::RegisterListTypes(registry);
    vantor::utils::ui::RegisterStandardWindowTypes(registry);
    qorvane::utils::ui::RegisterToolkitTypes(registry);
}

void AttachUiLayer() {
    Pool::InstallIntoApp();
    Pool::InstallIntoViewFactory();
}

}  // namespace vantor::core
