/*
 * Fills a type registry with the record descriptions of the toolkit's windows and widgets. One
 * function first checks whether it has already run on this registry, then calls the registration
 * functions of the framework, windows, lists and standard windows, and last describes its own
 * types.
 */
#include "ui/toolkit/ToolkitTypes.h"

#include "platform/json/RecordDescription.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "ui/adapters/UiFrameworkTypes.h"
#include "ui/lists/ListTypes.h"
#include "ui/lists/Toolbar.h"
#include "ui/lists/ToolbarButton.h"
#include "ui/standard/StandardWindowTypes.h"
#include "ui/toolkit/AdLoadingWindow.h"
#include "ui/toolkit/DiscreteBarElement.h"
#include "ui/toolkit/DiscreteProgressBar.h"
#include "ui/toolkit/DownloadabeRawImage.h"
#include "ui/toolkit/HyperLink.h"
#include "ui/toolkit/PrivacyPolicyWindow.h"
#include "ui/toolkit/ProcessWindow.h"
#include "ui/widgets/SimpleToggle.h"
#include "ui/windows/WindowTypes.h"

namespace qorvane::utils::ui {

void RegisterToolkitTypes(platform::reflect::TypeRegistry& registry) {
    // AdLoadingWindow serves as the marker for the whole set, as it is the first type described
    // below. Moving its description elsewhere would make this test unreliable.
    if (registry.Find<AdLoadingWindow>()) return;
    // The framework's registration is skipped when the registry already knows SimpleToggle.
    if (!registry.Find<vantor::core::SimpleToggle>()) vantor::core::RegisterUiFrameworkTypes(registry);
    vantor::core::RegisterWindowTypes(registry);
    vantor::utils::ui::RegisterListTypes(registry);
    vantor::utils::ui::RegisterStandardWindowTypes(registry);

    // These come after the calls above because the window records build on the
    // vantor::core::Window base.
    platform::json::DescribeRecord<AdLoadingWindow>(registry);
    platform::json::DescribeRecord<ProcessWindow>(registry);
    platform::json::DescribeRecord<HyperLink>(registry);
    platform::json::DescribeRecord<PrivacyPolicyWindow>(registry);
    platform::json::DescribeRecord<DiscreteBarElement>(registry);
    platform::json::DescribeRecord<DiscreteProgressBar>(registry);
    platform::json::DescribeRecord<DownloadabeRawImage>(registry);

    using vantor::utils::ui::Toolbar;
    using vantor::utils::ui::ToolbarButton;
    platform::json::DescribeRecord<ToolbarButton>(registry);
    platform::json::DescribeRecord<Toolbar>(registry);
}

}  // namespace qorvane::utils::ui
