#pragma once
// A tab bar: an element set of ToolbarButtons on the same object, one per tab. SetUp binds the tabs
// and selects one; a click on a shown button selects it. SelectedTab's listeners hear every
// selection, also of the index already selected. The index is -1 until the first SetUp.
//
//   toolbar->SetUp(tabs, 0);
//   toolbar->SelectedTab().AddOnValueChanged([](int index) { ... });
#include <memory>
#include <string_view>
#include <vector>

#include "assets/values/StatefulEvent.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "ui/lists/ElementSet.h"
#include "ui/lists/ITab.h"

namespace vantor::utils::ui {

class ToolbarButton;

class Toolbar : public platform::Component {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }
    static constexpr std::string_view kTypeName = "Vantor.Utils.UI.Toolbar";
    static constexpr std::string_view kModuleName = "Vantor.Utils";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<Toolbar>& record);

    vantor::core::IStatefulEvent<int>& SelectedTab() { return selectedTab; }
    void SetUp(const std::vector<std::shared_ptr<ITab>>& tabs, int selectedIndex);
    void SetSelected(int index);

    // Taken from the Toolbar's own object at the first SetUp when unset.
    platform::Ref<ElementSet> tabsSet;

private:
    void OnTabClick(ElementFor<std::shared_ptr<ITab>>& clicked);

    vantor::core::StatefulEvent<int> selectedTab{-1};
};

}  // namespace vantor::utils::ui
