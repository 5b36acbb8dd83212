/*
 * Converts a current and total pair into one bool per segment and gives the list to the element
 * set, which sets up a DiscreteBarElement for each.
 */
#include "ui/toolkit/DiscreteProgressBar.h"

#include <vector>

#include "platform/assets/ReferenceCodec.h"
#include "platform/base/Log.h"
#include "platform/json/RecordBuilder.h"
#include "ui/toolkit/DiscreteBarElement.h"
#include "ui/windows/InterfaceFieldCodec.h"

namespace qorvane::utils::ui {

void DiscreteProgressBar::SetUp(int current, int total) { ElementFor::SetUp({current, total}); }

void DiscreteProgressBar::SetUp(float /*progressNormalized*/) {
    platform::Log::Error("Not supported, only discrete values");
}

void DiscreteProgressBar::OnSetUp(const std::pair<int, int>& value) {
    vantor::utils::ui::ElementSet* set = elements.Get();
    if (!set) {
        platform::Log::Error("DiscreteProgressBar " + gameObject()->name() + " has no element set");
        return;
    }
    const auto [current, total] = value;
    std::vector<bool> flags;
    // A negative total cast to size_t would ask for an enormous reservation.
    if (total > 0) flags.reserve(static_cast<size_t>(total));
    // For current 2 and total 5 this gives two true and three false flags. A current above total
    // lights every segment, and a total of zero or less gives an empty list.
    for (int i = 0; i < total; ++i) flags.push_back(i < current);
    set->SetUp<DiscreteBarElement, bool>(flags);
}

void DiscreteProgressBar::Describe(platform::json::RecordBuilder<DiscreteProgressBar>& record) {
    record.Base<vantor::utils::ui::Element>().Field("elements", &DiscreteProgressBar::elements);
}

}  // namespace qorvane::utils::ui
