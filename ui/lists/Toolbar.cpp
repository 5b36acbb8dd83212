/*
 * Shows tabs as buttons and keeps one selected. Set-up and clicks both end in SetSelected, which
 * marks the buttons first and then publishes the index. A tab's index is its position among the
 * active buttons.
 */
#include "ui/lists/Toolbar.h"

#include "platform/assets/ReferenceCodec.h"
#include "platform/base/Log.h"
#include "platform/json/RecordBuilder.h"
#include "ui/lists/ToolbarButton.h"
#include "ui/windows/InterfaceFieldCodec.h"

namespace vantor::utils::ui {

void Toolbar::SetUp(const std::vector<std::shared_ptr<ITab>>& tabs, int selectedIndex) {
    if (!tabsSet) tabsSet.Reset(GetComponent<ElementSet>());
    ElementSet* set = tabsSet.Get();
    if (!set) {
        platform::Log::Error("Cannot set up Toolbar <b>" + gameObject()->name() + "</b>: it has no ElementSet");
        return;
    }
    // The same handler on every set-up: each button holds it once.
    set->SetUp<ToolbarButton, std::shared_ptr<ITab>>(
        tabs, ElementClick<std::shared_ptr<ITab>>::Of(this, &Toolbar::OnTabClick));
    // Comes after the buttons are bound, because only active ones are marked.
    SetSelected(selectedIndex);
}

void Toolbar::SetSelected(int index) {
    if (ElementSet* set = tabsSet.Get()) {
        int i = 0;
        for (ToolbarButton* button : set->GetActiveElements<ToolbarButton>()) {
            if (button) button->SetSelected(i == index);
            // Counted for a null entry too, so later buttons keep their tab index.
            ++i;
        }
    }
    // The index is not range-checked: one that matches no button clears every mark and is still
    // published.
    selectedTab.SetValue(index);
}

void Toolbar::OnTabClick(ElementFor<std::shared_ptr<ITab>>& clicked) {
    ElementSet* set = tabsSet.Get();
    if (!set) return;
    int i = 0;
    for (ToolbarButton* button : set->GetActiveElements<ToolbarButton>()) {
        // Compared by identity; a button that is no longer active is not found and selects
        // nothing.
        if (button == &clicked) {
            SetSelected(i);
            return;
        }
        ++i;
    }
}

void Toolbar::Describe(platform::json::RecordBuilder<Toolbar>& record) {
    record.Base<platform::Component>().Field("tabsSet", &Toolbar::tabsSet);
}

}  // namespace vantor::utils::ui
