#include "ui/toolkit/ToolkitTypes.h"

#include "platform/assets/ReferenceCodec.h"
#include "platform/json/RecordBuilder.h"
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
#include "ui/windows/InterfaceFieldCodec.h"
#include "ui/windows/WindowTypes.h"

namespace qorvane::utils::ui {

void RegisterToolkitTypes(platform::reflect::TypeRegistry& registry) {
    if (registry.Find<AdLoadingWindow>()) return;
    if (!registry.Find<vantor::core::SimpleToggle>()) vantor::core::RegisterUiFrameworkTypes(registry);
    vantor::core::RegisterWindowTypes(registry);
    vantor::utils::ui::RegisterListTypes(registry);
    vantor::utils::ui::RegisterStandardWindowTypes(registry);
    using platform::Component;
    using platform::json::RegisterRecord;
    using vantor::core::Window;
    using vantor::utils::ui::Element;

    RegisterRecord<AdLoadingWindow>(registry).Base<Window>();
    RegisterRecord<ProcessWindow>(registry)
        .Base<Window>()
        .Field("errorPanel", &ProcessWindow::errorPanel)
        .Field("progressIcon", &ProcessWindow::progressIcon)
        .Field("processPanel", &ProcessWindow::processPanel);
    RegisterRecord<HyperLink>(registry)
        .Base<Component>()
        .Field("openLinkOnClick", &HyperLink::openLinkOnClick)
        .Field("text", &HyperLink::text);
    RegisterRecord<PrivacyPolicyWindow>(registry)
        .Base<Window>()
        .Field("acceptButton", &PrivacyPolicyWindow::acceptButton)
        .Field("agreementToggle", &PrivacyPolicyWindow::agreementToggle)
        .Field("privacyText", &PrivacyPolicyWindow::privacyText);
    RegisterRecord<DiscreteBarElement>(registry).Base<Element>().Field("activeElement", &DiscreteBarElement::activeElement);
    RegisterRecord<DiscreteProgressBar>(registry).Base<Element>().Field("elements", &DiscreteProgressBar::elements);
    RegisterRecord<DownloadabeRawImage>(registry)
        .Base<Component>()
        .Field("loadingIcon", &DownloadabeRawImage::loadingIcon)
        .Field("image", &DownloadabeRawImage::image);

    using vantor::utils::ui::Toolbar;
    using vantor::utils::ui::ToolbarButton;
    RegisterRecord<ToolbarButton>(registry)
        .Base<Element>()
        .Field("nameText", &ToolbarButton::nameText)
        .Field("icon", &ToolbarButton::icon)
        .Field("selectedState", &ToolbarButton::selectedState)
        .Field("unSelectedState", &ToolbarButton::unSelectedState);
    RegisterRecord<Toolbar>(registry).Base<Component>().Field("tabsSet", &Toolbar::tabsSet);
}

}  // namespace qorvane::utils::ui
