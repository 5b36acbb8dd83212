#pragma once
// One button of a tab bar, bound to its tab: the tab's name and icon, and a selected and an
// unselected look of which exactly one is active. The toolbar does the selecting.
#include <memory>
#include <string_view>

#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "ui/adapters/GenericImage.h"
#include "ui/adapters/GenericText.h"
#include "ui/lists/ElementFor.h"
#include "ui/lists/ITab.h"

namespace vantor::utils::ui {

class ToolbarButton : public ElementFor<std::shared_ptr<ITab>> {
public:
    static constexpr std::string_view kTypeName = "Vantor.Utils.UI.ToolbarButton";
    static constexpr std::string_view kModuleName = "Vantor.Utils";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<ToolbarButton>& record);

    void OnClicked() override {}
    void OnSetUp(const std::shared_ptr<ITab>& tab) override;

    void SetSelected(bool selected);
    bool Selected() const { return selected; }

    vantor::core::GenericText nameText;
    vantor::core::GenericImage icon;
    platform::Ref<platform::GameObject> selectedState;
    platform::Ref<platform::GameObject> unSelectedState;

private:
    bool selected = false;
};

}  // namespace vantor::utils::ui
