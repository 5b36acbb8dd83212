/*
 * Shows a list of booleans with a growing set of reusable slot copies. The bar's SetUp finds or
 * makes a copy for each value and passes the value to the slot, which switches its mark;
 * GetActiveElements reads the active flags back.
 */
#include "economy/ui/FundsSlotBar.h"

#include "assets/misc/AnimationCurveCodec.h"
#include "assets/values/BigNumberCodec.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/core/Transform.h"
#include "platform/json/RecordBuilder.h"
#include "ui/windows/InterfaceFieldCodec.h"

namespace qorvane::utils::ui {

void FundsSlot::SetUp(bool value) {
    isFilled = value;
    if (platform::GameObject* mark = filled.Get()) mark->SetActive(value);
}

void FundsSlotBar::SetUp(const std::vector<bool>& values) {
    // Destroyed slots go first, because the loops below use each remaining one without a null
    // check.
    std::erase_if(elements, [](const platform::Ref<FundsSlot>& slot) { return !slot; });
    for (auto& slot : elements) slot->gameObject()->SetActive(false);
    FundsSlot* original = slotTemplate.Get();
    if (original) original->gameObject()->SetActive(false);
    for (size_t i = 0; i < values.size(); ++i) {
        // With 2 slots and 5 values, i = 2, 3 and 4 each add one copy; without a template only the
        // first 2 values are shown.
        if (i >= elements.size()) {
            if (!original) return;
            FundsSlot* copy = platform::Instantiate(original, original->transform().parent());
            if (!copy) return;
            elements.emplace_back(copy);
        }
        FundsSlot* slot = elements[i].Get();
        slot->gameObject()->SetActive(true);
        slot->SetUp(values[i]);
    }
}

// Hidden spares are skipped: after 5 values and then 3, the first 3 of 5 slots are returned.
std::vector<FundsSlot*> FundsSlotBar::GetActiveElements() const {
    std::vector<FundsSlot*> shown;
    for (const auto& slot : elements)
        if (FundsSlot* s = slot.Get(); s && s->gameObject()->activeSelf()) shown.push_back(s);
    return shown;
}

void FundsSlot::Describe(platform::json::RecordBuilder<FundsSlot>& record) {
    record.Base<platform::Component>().Field("filled", &FundsSlot::filled);
}

void FundsSlotBar::Describe(platform::json::RecordBuilder<FundsSlotBar>& record) {
    record.Base<platform::Component>().Field("slotTemplate", &FundsSlotBar::slotTemplate);
}

}  // namespace qorvane::utils::ui
